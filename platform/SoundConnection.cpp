/*
 * Owns one PulseAudio context driven by a threaded main loop and lets pool threads wait on it
 * under that loop's lock. Open starts connecting without blocking; callers then call
 * waitForServer, may ask hasDefaultOutput, and make their own streams. libpulse callbacks only
 * wake waiters, and each wait rechecks its condition, deadline and stop flag, so a slow server
 * ends in giveUp and isBroken stays true from then on.
 */
#include "SoundConnection.h"

#include <QCoreApplication>

#include <pulse/introspect.h>

#include <mutex>

namespace platform {

namespace {

QByteArray ClientName()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QByteArrayLiteral("Rufalen") : name.toUtf8();
}

}

std::shared_ptr<SoundConnection> SoundConnection::Open(std::chrono::milliseconds connectTimeout)
{
    std::shared_ptr<SoundConnection> connection(new SoundConnection);
    // The deadline is fixed here, so time spent before the first waitForServer counts against it.
    connection->m_connectDeadline = SoundClock::now() + connectTimeout;
    return connection->start() ? connection : nullptr;
}

bool SoundConnection::start()
{
    m_mainLoop = pa_threaded_mainloop_new();
    if (!m_mainLoop)
        return false;
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_mainLoop), ClientName().constData());
    if (!m_context)
        return false;
    pa_context_set_state_callback(
        m_context, [](pa_context*, void* connection) { static_cast<SoundConnection*>(connection)->notifyAll(); }, this);
    // Before the loop runs no lock is needed. A server that cannot be reached at
    // all fails the context at once, which then needs no loop.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0)
        return true;
    // Only from here does the state callback run on the loop's thread, so later calls need the
    // lock.
    return pa_threaded_mainloop_start(m_mainLoop) == 0;
}

SoundConnection::~SoundConnection()
{
    if (!m_mainLoop)
        return;
    // Once the loop's thread has ended, nothing else touches the connection.
    pa_threaded_mainloop_stop(m_mainLoop);
    if (m_context) {
        // The callback is cleared first, since disconnecting changes the state while this object
        // is being destroyed.
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    pa_threaded_mainloop_free(m_mainLoop);
}

SoundConnection::Outcome SoundConnection::waitForServer(const std::atomic<bool>& stop)
{
    const std::lock_guard locked(*this);
    const Outcome outcome = waitUntil(m_connectDeadline, stop, [this] {
        const pa_context_state_t state = pa_context_get_state(m_context);
        return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
    });
    if (outcome == Outcome::TimedOut)
        giveUp();
    // A failed or terminated context also ends the wait as Done, so Done is narrowed to READY
    // here.
    if (outcome == Outcome::Done && pa_context_get_state(m_context) != PA_CONTEXT_READY)
        return Outcome::Failed;
    return outcome;
}

bool SoundConnection::hasDefaultOutput(SoundClock::time_point deadline, const std::atomic<bool>& stop)
{
    struct Query
    {
        SoundConnection* connection = nullptr;
        bool found = false;
    } query{this};
    // Runs on the loop's thread; a null info, a null name or an empty name counts as no default
    // sink.
    const auto answer = [](pa_context*, const pa_server_info* info, void* data) {
        auto* query = static_cast<Query*>(data);
        query->found = info && info->default_sink_name && *info->default_sink_name;
        query->connection->notifyAll();
    };

    const std::lock_guard locked(*this);
    // A context that is not READY cannot be asked, so the answer is false at once.
    if (pa_context_get_state(m_context) != PA_CONTEXT_READY)
        return false;
    // A connection that breaks meanwhile cancels the question and wakes this thread.
    const Outcome outcome = finish(pa_context_get_server_info(m_context, answer, &query), deadline, stop);
    if (outcome == Outcome::TimedOut)
        giveUp();
    return outcome == Outcome::Done && query.found;
}

bool SoundConnection::isBroken()
{
    const std::lock_guard locked(*this);
    // The good states run from connecting to READY; a failed or terminated context, also one given
    // up, is broken.
    return !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context));
}

void SoundConnection::wakeAll()
{
    // Raised flags are seen by waits that check them before this lock is let go.
    const std::lock_guard locked(*this);
    notifyAll();
}

void SoundConnection::lock()
{
    // lock and unlock make this object lockable, so std::lock_guard and the condition variable use
    // the main loop's own lock.
    pa_threaded_mainloop_lock(m_mainLoop);
}

void SoundConnection::unlock()
{
    pa_threaded_mainloop_unlock(m_mainLoop);
}

SoundConnection::Outcome SoundConnection::finish(pa_operation* operation, SoundClock::time_point deadline,
                                                 const std::atomic<bool>& stop)
{
    // A null operation means libpulse did not take the request, so there is nothing to wait for.
    if (!operation)
        return Outcome::Failed;
    pa_operation_set_state_callback(
        operation,
        [](pa_operation*, void* connection) { static_cast<SoundConnection*>(connection)->notifyAll(); },
        this);
    const Outcome outcome
        = waitUntil(deadline, stop, [operation] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; });
    // An answer that comes later must not reach a caller that is gone.
    if (pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
        pa_operation_cancel(operation);
    pa_operation_set_state_callback(operation, nullptr, nullptr);
    const bool answered = pa_operation_get_state(operation) == PA_OPERATION_DONE;
    pa_operation_unref(operation);
    // A wait that ends Done because a breaking connection cancelled the operation is reported as
    // Failed.
    if (outcome == Outcome::Done && !answered)
        return Outcome::Failed;
    return outcome;
}

void SoundConnection::giveUp()
{
    // Waits that watch the context state see it leave the good states; the context is freed only
    // by the destructor.
    pa_context_disconnect(m_context);
}

// These callbacks only wake waiters; each wait reads the stream's state itself under the lock.
void SoundConnection::StreamChanged(pa_stream*, void* connection)
{
    static_cast<SoundConnection*>(connection)->notifyAll();
}

void SoundConnection::StreamWritable(pa_stream*, size_t, void* connection)
{
    static_cast<SoundConnection*>(connection)->notifyAll();
}

void SoundConnection::StreamDone(pa_stream*, int, void* connection)
{
    static_cast<SoundConnection*>(connection)->notifyAll();
}

}
