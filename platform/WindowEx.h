#pragma once

#include <QPoint>
#include <QWidget>

class QToolButton;

// The skinned frame of a window without native decoration: it covers the whole
// window, draws the title strip with the caption, offers minimise and close,
// and moves the window when the strip is dragged.
class WindowEx : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)

public:
    static constexpr int TitleStripHeight = 34;

    explicit WindowEx(QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    // Hands the drag to the window system; false where it cannot move the
    // window (an X server without a window manager), which leaves it to us.
    virtual bool startSystemMove();

private:
    void coverParent();
    void placeButtons();
    QToolButton* makeButton(const QString& text, const QString& toolTip);

    QString m_caption;
    QToolButton* m_minimiseButton = nullptr;
    QToolButton* m_closeButton = nullptr;
    bool m_dragging = false;
    QPoint m_dragOffset;
};
