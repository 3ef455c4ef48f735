#pragma once

// What a test may watch of the speech worker, and hold it at. Nothing listens unless a test
// installs a listener; the library's six functions are the same either way.

class WorkerEvents
{
public:
    virtual ~WorkerEvents() = default;

    // The worker has begun a synthesis, whose timeout now runs, and is about to hand its text
    // to espeak-ng; it goes on when this returns, so a listener that waits here holds it.
    virtual void synthesisBegun() { }
    // espeak-ng has handed over the synthesis's last audio, and the worker is about to end the
    // synthesis; a listener that waits here holds it between the two.
    virtual void synthesisSpoken() { }
    // The worker is as far ahead of the synthesis's caller as it goes, and waits for the
    // caller to take audio. Called with the synthesis locked: the listener must not call the engine.
    virtual void waitingForCaller() { }
};

// Installs the listener for the whole process; null removes it.
void setWorkerEvents(WorkerEvents* listener);

// The listener installed, or null.
WorkerEvents* workerEvents();
