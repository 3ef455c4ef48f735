#pragma once

#include <pulse/context.h>
#include <pulse/thread-mainloop.h>

#include <chrono>

namespace platform {

// The program's one connection to the PulseAudio server and the thread that runs
// its main loop. Sounds talk to the server directly rather than through Qt
// Multimedia's sink, whose PulseAudio engine (Qt 6.4) closes its connection at
// exit without holding the main-loop lock and calls back into sinks already gone.
//
// Every call on the context or on its streams is made with the lock held;
// lock() and unlock() make it a lockable for std::lock_guard.
class SoundServer
{
public:
    SoundServer() = default;
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // Connects unless already connected; true when the server takes streams.
    bool open();
    // Whether the connection is up; a server that went away leaves it broken.
    bool isReady();
    // Whether the server names an output to play on.
    bool hasDefaultOutput();
    // Ends the connection and its thread; no stream may be left on it.
    void close();

    pa_context* context() const { return m_context; }

    void lock();
    void unlock();

    // With the lock held: calls the handler on the main loop's thread once the time has passed.
    pa_time_event* startTimer(std::chrono::microseconds delay, pa_time_event_cb_t handler, void* data);
    void stopTimer(pa_time_event* timer);

private:
    bool isReadyLocked() const;
    // With the lock held: lets the lock go until the main loop wakes this thread, then takes it again.
    void waitForServer();
    // Wakes every thread in waitForServer(); called from the main loop.
    void wakeWaiting();

    pa_threaded_mainloop* m_mainLoop = nullptr;
    pa_context* m_context = nullptr;
};

}
