/*
 * Checks the condition before the deadline each round, so one already true returns true even at
 * zero timeout.
 */
#include "Waiting.h"

#include <QDeadlineTimer>
#include <QThread>

namespace soundtest {

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const QDeadlineTimer deadline(timeout);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

}
