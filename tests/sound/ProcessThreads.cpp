#include "ProcessThreads.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

namespace soundtest {

int ThreadCount()
{
    return int(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

bool WaitForThreadCount(int count, std::chrono::milliseconds timeout)
{
    const QDeadlineTimer deadline(timeout);
    while (ThreadCount() != count) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

}
