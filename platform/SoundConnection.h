#pragma once

#include <pulse/context.h>
#include <pulse/operation.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>

namespace platform {

using SoundClock = std::chrono::steady_clock;

// One connection to the PulseAudio server with the thread that runs its main
// loop, shared by the sounds that play on it and ended by the last of them.
//
// Every call on the context or on its streams is made with the lock held, which
// lock() and unlock() take for std::lock_guard. Every event of the connection
// wakes the threads that wait on it; each wait has a deadline and ends at once
// when the flag it watches is raised and wakeAll() called.
class SoundConnection
{
public:
    enum class Outcome { Done, Failed, TimedOut, Stopped };

    // How long the server is given to answer: to take a connection, a question or a new stream.
    static constexpr std::chrono::seconds AnswerTimeout{10};

    // Starts connecting without waiting; the server must answer within the timeout.
    static std::shared_ptr<SoundConnection> Open(std::chrono::milliseconds connectTimeout = AnswerTimeout);

    ~SoundConnection();
    SoundConnection(const SoundConnection&) = delete;
    SoundConnection& operator=(const SoundConnection&) = delete;

    // Waits until the server took the connection (Done) or it failed; one that
    // times out is given up, so that it counts as broken.
    Outcome waitForServer(const std::atomic<bool>& stop);
    // Whether the server names a sink to play on; a server that does not say so in time is given up.
    bool hasDefaultOutput(SoundClock::time_point deadline, const std::atomic<bool>& stop);
    // Whether the connection has failed, ended or been given up; it never comes back.
    bool isBroken();
    // Wakes every wait so that it looks at its stop flag again.
    void wakeAll();

    void lock();
    void unlock();
    pa_context* context() const { return m_context; }

    // With the lock held: waits until done() holds (Done), the deadline passes or stop is raised.
    template <typename Condition>
    Outcome waitUntil(SoundClock::time_point deadline, const std::atomic<bool>& stop, Condition done)
    {
        m_changed.wait_until(*this, deadline, [&] { return stop || done(); });
        if (done())
            return Outcome::Done;
        return stop ? Outcome::Stopped : Outcome::TimedOut;
    }
    // With the lock held: waits for the operation to end, cancels it if it has not, and lets it go.
    Outcome finish(pa_operation* operation, SoundClock::time_point deadline, const std::atomic<bool>& stop);
    // With the lock held: ends the connection, as one that the server no longer serves.
    void giveUp();

    // Callbacks for streams and operations on this connection, with it as their data.
    static void StreamChanged(pa_stream*, void* connection);
    static void StreamWritable(pa_stream*, size_t, void* connection);
    static void StreamDone(pa_stream*, int, void* connection);

private:
    SoundConnection() = default;
    bool start();
    void notifyAll() { m_changed.notify_all(); }

    pa_threaded_mainloop* m_mainLoop = nullptr;
    pa_context* m_context = nullptr;
    SoundClock::time_point m_connectDeadline;
    std::condition_variable_any m_changed;
};

}
