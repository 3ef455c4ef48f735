#pragma once

#include <chrono>

namespace soundtest {

// How many threads this process has now.
int ThreadCount();

// Waits until the process has the given number of threads; false when the time ran out.
bool WaitForThreadCount(int count, std::chrono::milliseconds timeout);

}
