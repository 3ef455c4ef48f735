#pragma once

#include "WindowFramework.h"

namespace desk {

// The controls of the main window, by the names of its layout.
inline Ui::MainWindow& Form()
{
    return platform::CurrentMainWindow().form();
}

}
