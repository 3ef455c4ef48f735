#include "SoundServer.h"

#include <QCoreApplication>

#include <pulse/introspect.h>
#include <pulse/rtclock.h>

#include <mutex>

namespace platform {

namespace {

bool IsSettled(pa_context_state_t state)
{
    return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
}

QByteArray ClientName()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QByteArrayLiteral("Rufalen") : name.toUtf8();
}

}

SoundServer::~SoundServer()
{
    close();
}

bool SoundServer::open()
{
    if (m_mainLoop)
        return isReady();

    m_mainLoop = pa_threaded_mainloop_new();
    if (!m_mainLoop)
        return false;
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_mainLoop), ClientName().constData());
    if (!m_context) {
        close();
        return false;
    }
    pa_context_set_state_callback(
        m_context, [](pa_context*, void* server) { static_cast<SoundServer*>(server)->wakeWaiting(); }, this);
    // Connecting before the loop runs needs no lock; the answer is awaited with it.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0
        || pa_threaded_mainloop_start(m_mainLoop) < 0) {
        close();
        return false;
    }
    bool ready = false;
    {
        const std::lock_guard locked(*this);
        while (!IsSettled(pa_context_get_state(m_context)))
            waitForServer();
        ready = isReadyLocked();
    }
    // A server that cannot be reached is asked again at the next sound.
    if (!ready)
        close();
    return ready;
}

bool SoundServer::isReady()
{
    if (!m_mainLoop)
        return false;
    const std::lock_guard locked(*this);
    return isReadyLocked();
}

bool SoundServer::isReadyLocked() const
{
    return m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY;
}

bool SoundServer::hasDefaultOutput()
{
    struct Query
    {
        SoundServer* server = nullptr;
        bool found = false;
    } query{this};
    const auto answer = [](pa_context*, const pa_server_info* info, void* data) {
        auto* query = static_cast<Query*>(data);
        query->found = info && info->default_sink_name && *info->default_sink_name;
        query->server->wakeWaiting();
    };

    if (!m_mainLoop)
        return false;
    const std::lock_guard locked(*this);
    if (!isReadyLocked())
        return false;
    pa_operation* operation = pa_context_get_server_info(m_context, answer, &query);
    if (!operation)
        return false;
    // A connection that breaks meanwhile cancels the question and wakes this thread.
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
        waitForServer();
    pa_operation_unref(operation);
    return query.found;
}

void SoundServer::close()
{
    if (!m_mainLoop)
        return;
    // Once the loop's thread has ended, nothing else touches the connection.
    pa_threaded_mainloop_stop(m_mainLoop);
    if (m_context) {
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
    pa_threaded_mainloop_free(m_mainLoop);
    m_mainLoop = nullptr;
}

void SoundServer::lock()
{
    pa_threaded_mainloop_lock(m_mainLoop);
}

void SoundServer::unlock()
{
    pa_threaded_mainloop_unlock(m_mainLoop);
}

void SoundServer::waitForServer()
{
    pa_threaded_mainloop_wait(m_mainLoop);
}

void SoundServer::wakeWaiting()
{
    pa_threaded_mainloop_signal(m_mainLoop, 0);
}

pa_time_event* SoundServer::startTimer(std::chrono::microseconds delay, pa_time_event_cb_t handler, void* data)
{
    return pa_context_rttime_new(m_context, pa_rtclock_now() + pa_usec_t(delay.count()), handler, data);
}

void SoundServer::stopTimer(pa_time_event* timer)
{
    if (timer)
        pa_threaded_mainloop_get_api(m_mainLoop)->time_free(timer);
}

}
