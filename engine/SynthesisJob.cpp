#include "SynthesisJob.h"

#include "WorkerEvents.h"

SynthesisJob::SynthesisJob(SpeechRequest request, std::chrono::milliseconds timeout)
    : m_request(std::move(request))
    , m_timeout(timeout)
{
    m_samples.reserve(bufferCapacity);
}

bool SynthesisJob::begin()
{
    std::lock_guard lock(m_mutex);
    m_deadline = Clock::now() + m_timeout;
    return !m_ended;
}

void SynthesisJob::append(std::span<const std::int16_t> samples)
{
    std::unique_lock lock(m_mutex);
    // Making audio far ahead of the session would only pile it up in memory, unless others wait.
    const auto mayGoOn = [this] { return m_ended || !m_holdingBack || m_samples.size() < mostSamplesAhead; };
    if (WorkerEvents* events = workerEvents(); events && !mayGoOn())
        events->waitingForCaller();
    m_roomMade.wait_until(lock, m_deadline, mayGoOn);
    if (m_ended)
        return;
    if (isOverdue()) {
        endLocked(EngineError::SynthesisTimeout);
        return;
    }
    if (m_samples.size() >= mostSamplesAhead) {
        m_fullBlocks.push_back(std::move(m_samples));
        m_samples = {};
        m_samples.reserve(bufferCapacity);
    }
    const bool first = !m_started;
    const std::size_t pendingBefore = m_samples.size();
    m_started = true;
    m_samples.insert(m_samples.end(), samples.begin(), samples.end());
    // Waking the session for each small buffer would cost the worker more than it saves
    // the session: it is woken for the first audio and then every few seconds of audio.
    if (first || (pendingBefore < wakeThreshold && m_samples.size() >= wakeThreshold))
        m_changed.notify_all();
}

void SynthesisJob::finish(EngineError result)
{
    std::lock_guard lock(m_mutex);
    if (m_ended)
        return;
    // Every text that reaches the worker has something to speak: no audio means it was lost.
    if (result == EngineError::None && !m_started)
        result = EngineError::SynthesisFailed;
    endLocked(result);
}

void SynthesisJob::stopHoldingBack()
{
    std::lock_guard lock(m_mutex);
    m_holdingBack = false;
    m_roomMade.notify_all();
}

SynthesisJob::Taken SynthesisJob::take(std::vector<std::int16_t>& samples, std::chrono::milliseconds wait)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(
        lock, wait, [this] { return m_ended || !m_samples.empty() || !m_fullBlocks.empty() || isOverdue(); });
    if (!m_ended && isOverdue())
        endLocked(EngineError::SynthesisTimeout);
    samples.clear();
    if (m_error != EngineError::None)
        return {true, m_error};
    if (!m_fullBlocks.empty()) {
        samples.swap(m_fullBlocks.front());
        m_fullBlocks.pop_front();
    } else {
        samples.swap(m_samples);
    }
    m_roomMade.notify_all();
    return {m_ended && m_fullBlocks.empty() && m_samples.empty(), m_error};
}

void SynthesisJob::cancel()
{
    std::lock_guard lock(m_mutex);
    if (!m_ended)
        endLocked(EngineError::None);
    m_fullBlocks.clear();
}

void SynthesisJob::endLocked(EngineError result)
{
    m_ended = true;
    m_error = result;
    m_changed.notify_all();
    m_roomMade.notify_all();
}
