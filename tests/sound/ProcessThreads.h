#pragma once

#include <chrono>

namespace soundtest {

// How many threads this process has now.
int ThreadCount();

// Waits until the process has the given number of threads; false when the time ran out.
bool WaitForThreadCount(int count, std::chrono::milliseconds timeout);

// Waits until every thread of the process but the calling one is asleep, as a
// thread that waits for something is, and seen so several times in a row.
bool WaitForOtherThreadsAsleep(std::chrono::milliseconds timeout);

}
