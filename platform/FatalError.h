#pragma once

#include <QString>
#include <QtGlobal>

namespace platform {

// Shows the run time's error box ("运行时出错!" and the message), also on
// standard error, and ends the process at once with exit code -1: no exit
// routine runs.
[[noreturn]] void FatalError(const QString& message);

// Ends the program through the error box for memory that could not be had.
[[noreturn]] void AllocationFailed(qint64 bytes);

}
