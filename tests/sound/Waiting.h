#pragma once

#include <chrono>
#include <functional>

namespace soundtest {

// Looks at the condition every few milliseconds until it holds; false when the time ran out.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

}
