#include "ProcessThreads.h"

#include "ThreadCount.h"
#include "Waiting.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace soundtest {

namespace {

// Looks in a row that make a thread on its way to a wait unlikely to be taken for one waiting.
constexpr int AsleepLooks = 5;

QStringList ThreadIds()
{
    return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

// The state letter of /proc's stat line comes right after the name in parentheses.
bool IsAsleep(const QString& thread)
{
    QFile stat("/proc/self/task/" + thread + "/stat");
    if (!stat.open(QIODevice::ReadOnly))
        return true; // gone
    const QByteArray line = stat.readAll();
    const qsizetype nameEnd = line.lastIndexOf(')');
    return nameEnd >= 0 && line.size() > nameEnd + 2 && line.at(nameEnd + 2) == 'S';
}

}

int ThreadCount()
{
    return testsupport::processThreadCount();
}

bool WaitForThreadCount(int count, std::chrono::milliseconds timeout)
{
    return WaitUntil([count] { return ThreadCount() == count; }, timeout);
}

bool WaitForOtherThreadsAsleep(std::chrono::milliseconds timeout)
{
    const QString self = QString::number(gettid());
    int looks = 0;
    return WaitUntil(
        [&] {
            const QStringList threads = ThreadIds();
            const bool asleep = std::all_of(
                threads.begin(), threads.end(), [&](const QString& id) { return id == self || IsAsleep(id); });
            looks = asleep ? looks + 1 : 0;
            return looks == AsleepLooks;
        },
        timeout);
}

}
