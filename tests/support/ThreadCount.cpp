/*
 * Counts this process's threads as the entries under /proc/self/task.
 */
#include "ThreadCount.h"

#include <filesystem>
#include <iterator>

namespace testsupport {

int processThreadCount()
{
    const std::filesystem::directory_iterator threads("/proc/self/task");
    return static_cast<int>(std::distance(begin(threads), end(threads)));
}

}
