/*
 * Runs one pass over the events waiting for the calling thread.
 */
#include "PendingMessages.h"

#include <QCoreApplication>

namespace platform {

void ProcessPendingMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}
