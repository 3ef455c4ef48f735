/*
 * Builds the main window from its generated form as a fixed-size frameless widget. It routes its
 * button clicks, list choices and close into the handlers of WindowEvents, skipping any that is
 * empty. A file-level pointer records the last loaded window for CurrentMainWindow and is cleared
 * when that window is destroyed.
 */
#include "WindowFramework.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>

namespace platform {

namespace {
MainWindow* currentWindow = nullptr;

void Raise(const std::function<void()>& handler)
{
    if (handler)
        handler();
}
}

MainWindow::MainWindow(WindowEvents events)
    : m_events(std::move(events))
{
    m_form.setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(size());
    bindEvents();
}

MainWindow::~MainWindow()
{
    if (currentWindow == this)
        currentWindow = nullptr;
}

void MainWindow::bindEvents()
{
    connect(m_form.按钮_开始合成, &QPushButton::clicked, this, [this] { Raise(m_events.startSynthesisClicked); });
    connect(m_form.按钮_恢复默认, &QPushButton::clicked, this, [this] { Raise(m_events.restoreDefaultsClicked); });
    // `activated` comes only from a choice the user completes, never from the program.
    connect(m_form.组合框_引擎类型, &QComboBox::activated, this, [this] { Raise(m_events.engineTypeSelected); });
    connect(m_form.组合框_音频编码, &QComboBox::activated, this, [this] { Raise(m_events.audioCodecSelected); });
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!m_closed) {
        m_closed = true;
        // m_closed makes the closing handler run only once, even if the window is closed again.
        Raise(m_events.closing);
    }
    event->accept();
}

std::unique_ptr<MainWindow> LoadMainWindow(WindowEvents events)
{
    // Copied before events is moved into the window, so the created handler can still run after
    // construction.
    const std::function<void()> created = events.created;
    auto window = std::make_unique<MainWindow>(std::move(events));
    const QRect screen = window->screen()->geometry();
    window->move(screen.left() + (screen.width() - window->width()) / 2,
                 screen.top() + (screen.height() - window->height()) / 2);
    currentWindow = window.get();
    Raise(created);
    return window;
}

MainWindow& CurrentMainWindow()
{
    return *currentWindow;
}

void ShowWindow(MainWindow& window)
{
    window.show();
}

void RunMessageLoop()
{
    QApplication::exec();
}

}
