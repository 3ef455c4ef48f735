#pragma once

#include "StatusBar.h"
#include "WindowFramework.h"

namespace desk {

// The controls of the main window, by the names of its layout.
inline Ui::MainWindow& Form()
{
    return platform::CurrentMainWindow().form();
}

// Replaces the text of the status bar's one part.
inline void ShowStatus(const QString& text)
{
    StatusBarSetText(Form().状态条1, 0, text);
}

}
