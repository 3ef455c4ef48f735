/*
 * Implements a one-part status bar whose single stretching plain-text label is part 0; writes to
 * any other part are ignored, and reads of it give an empty string.
 */
#include "StatusBar.h"

#include <QLabel>

StatusBar::StatusBar(QWidget* parent)
    : QStatusBar(parent)
    , m_firstPart(new QLabel(this))
{
    setSizeGripEnabled(false);
    m_firstPart->setTextFormat(Qt::PlainText);
    addWidget(m_firstPart, 1);
}

void StatusBar::setPartText(int part, const QString& text)
{
    if (part != 0)
        return;
    m_firstPart->setText(text);
    emit partTextChanged(part, text);
}

QString StatusBar::partText(int part) const
{
    return part == 0 ? m_firstPart->text() : QString();
}

void StatusBarSetText(StatusBar* bar, int part, const QString& text)
{
    bar->setPartText(part, text);
}
