#pragma once

#include "ui_MainWindow.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace platform {

// The handlers that the main window's events are bound to.
struct WindowEvents
{
    std::function<void()> created;
    std::function<void()> closing;
    std::function<void()> startSynthesisClicked;
    std::function<void()> restoreDefaultsClicked;
    std::function<void()> engineTypeSelected;
    std::function<void()> audioCodecSelected;
};

// The main window as its layout describes it, with its events bound.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    explicit MainWindow(WindowEvents events);
    ~MainWindow() override;

    Ui::MainWindow& form() { return m_form; }
    bool isClosed() const { return m_closed; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void bindEvents();

    Ui::MainWindow m_form;
    WindowEvents m_events;
    bool m_closed = false;
};

// Creates the main window from its layout, centred on the screen and hidden,
// then raises its creation event; returns once the handler has run.
std::unique_ptr<MainWindow> LoadMainWindow(WindowEvents events);

// The main window that was loaded last and still exists.
MainWindow& CurrentMainWindow();

// Makes the window visible at once.
void ShowWindow(MainWindow& window);

// Dispatches window messages until the main window has closed.
void RunMessageLoop();

}
