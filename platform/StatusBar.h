#pragma once

#include <QStatusBar>

class QLabel;

// A status bar of exactly one part, without a size grip, that stays where it was put.
class StatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit StatusBar(QWidget* parent = nullptr);

    // Replaces the text of the given part; the bar has part 0 only.
    void setPartText(int part, const QString& text);
    QString partText(int part) const;

signals:
    void partTextChanged(int part, const QString& text);

private:
    QLabel* m_firstPart = nullptr;
};

// Replaces the text of one part of a status bar.
void StatusBarSetText(StatusBar* bar, int part, const QString& text);
