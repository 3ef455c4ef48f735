/*
 * Keeps the process-wide listener in an atomic pointer, so any thread can read it.
 */
#include "WorkerEvents.h"

#include <atomic>

namespace {

std::atomic<WorkerEvents*> listener = nullptr;

} // namespace

void setWorkerEvents(WorkerEvents* events)
{
    listener = events;
}

WorkerEvents* workerEvents()
{
    return listener;
}
