/*
 * Draws a decorated frame as a child that fills its parent window: an event filter on the parent
 * refits it on every resize or show and keeps it below the other children. Two tool buttons in the
 * title strip minimise or close the top-level window. A left press in the strip moves the window,
 * through the window system when that accepts the move and otherwise by following the pointer.
 */
#include "WindowEx.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWindow>

namespace {
const QColor StripColour(46, 89, 140);
const QColor FrameColour(30, 60, 100);
const QColor CaptionColour(Qt::white);
constexpr int ButtonSize = 26;
}

WindowEx::WindowEx(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    m_minimiseButton = makeButton(QStringLiteral("—"), tr("Minimise"));
    m_closeButton = makeButton(QStringLiteral("✕"), tr("Close"));
    connect(m_minimiseButton, &QToolButton::clicked, this, [this] { window()->showMinimized(); });
    // Same path as the window manager's close request, so the closing handler runs.
    connect(m_closeButton, &QToolButton::clicked, this, [this] { window()->close(); });
    // Installed only after both buttons exist, since the first Resize or Show calls placeButtons
    // on them.
    if (parent)
        parent->installEventFilter(this);
}

void WindowEx::setCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

QToolButton* WindowEx::makeButton(const QString& text, const QString& toolTip)
{
    auto* button = new QToolButton(this);
    button->setText(text);
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(ButtonSize, ButtonSize);
    button->setStyleSheet(QStringLiteral("QToolButton { color: white; border: none; }"
                                         "QToolButton:hover { background: rgba(255,255,255,60); }"));
    return button;
}

bool WindowEx::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        coverParent();
    return QWidget::eventFilter(watched, event);
}

void WindowEx::coverParent()
{
    setGeometry(parentWidget()->rect());
    // Lowered so the parent's own widgets stay above the frame and remain clickable.
    lower();
    placeButtons();
}

void WindowEx::placeButtons()
{
    // With a 34-pixel strip and 26-pixel buttons, each button sits 4 pixels from the top; close
    // ends 6 pixels from the right edge, and minimise ends 2 pixels left of close.
    const int top = (TitleStripHeight - ButtonSize) / 2;
    m_closeButton->move(width() - ButtonSize - 6, top);
    m_minimiseButton->move(width() - 2 * ButtonSize - 8, top);
}

void WindowEx::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.fillRect(QRect(0, 0, width(), TitleStripHeight), StripColour);
    painter.setPen(FrameColour);
    // Shrunk by one pixel so the right and bottom lines of the one-pixel frame fall inside the
    // widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(CaptionColour);
    QFont captionFont = font();
    captionFont.setBold(true);
    painter.setFont(captionFont);
    painter.drawText(QRect(12, 0, width() - 24, TitleStripHeight), Qt::AlignVCenter | Qt::AlignLeft, m_caption);
}

void WindowEx::mousePressEvent(QMouseEvent* event)
{
    m_dragging = false;
    if (event->button() != Qt::LeftButton || event->position().y() >= TitleStripHeight)
        return;
    // Only the window system can move a top-level window on every desktop (Wayland ignores move()).
    if (startSystemMove())
        return;
    m_dragging = true;
    // The offset of the press from the window's frame corner, kept so that mouseMoveEvent puts the
    // corner at the pointer minus this offset.
    m_dragOffset = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
}

bool WindowEx::startSystemMove()
{
    QWindow* handle = window()->windowHandle();
    return handle && handle->startSystemMove();
}

void WindowEx::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        window()->move(event->globalPosition().toPoint() - m_dragOffset);
}

void WindowEx::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
}
