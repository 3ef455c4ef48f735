/*
 * A session moves from AwaitingText to Collecting to Delivered under one mutex. begin installs a
 * synthesis job and a fresh audio pipeline. fetchAudio takes the samples the job has ready,
 * waiting up to audioWait, runs them through the pipeline into m_chunk and hands out a view of it.
 * When the job ends or fails, finishCollecting drops the job and the buffers and marks the stage
 * Delivered, and from there begin may start again.
 */
#include "Session.h"

#include "SpeechWorker.h"
#include "SynthesisStatus.h"

Session::Session(std::string id, const SessionSettings& settings)
    : m_id(std::move(id))
    , m_settings(settings)
{ }

Session::~Session()
{
    end();
}

bool Session::begin(std::shared_ptr<SynthesisJob> job)
{
    std::lock_guard lock(m_mutex);
    // A new text is refused only while collecting; from AwaitingText or Delivered, the new job
    // replaces the old one.
    if (m_stage == Stage::Collecting)
        return false;
    m_job = std::move(job);
    m_pipeline.emplace(SpeechWorker::sampleRate, m_settings.sampleRate, m_settings.volume, m_settings.backgroundSound);
    // Taking swaps this buffer with the job's, so both keep a capacity that never has to grow.
    m_samples.reserve(SynthesisJob::bufferCapacity);
    m_stage = Stage::Collecting;
    return true;
}

AudioChunk Session::fetchAudio()
{
    std::lock_guard lock(m_mutex);
    if (m_stage == Stage::AwaitingText)
        return {nullptr, 0, SynthesisStatusEnded, EngineError::NoTextPut};
    if (m_stage == Stage::Delivered) {
        // The last chunk is released, so data handed out earlier is no longer valid, and every
        // later call keeps reporting the end with no error.
        m_chunk = {};
        return {nullptr, 0, SynthesisStatusEnded, EngineError::None};
    }

    const SynthesisJob::Taken taken = m_job->take(m_samples, audioWait);
    if (taken.error != EngineError::None) {
        finishCollecting();
        return {nullptr, 0, SynthesisStatusEnded, taken.error};
    }
    m_pipeline->process(m_samples, taken.ended, m_chunk);
    if (taken.ended)
        finishCollecting();
    const std::int32_t status = taken.ended ? SynthesisStatusEnded : SynthesisStatusStillHasData;
    // An empty chunk is reported with null data, which marks that nothing is ready.
    if (m_chunk.empty())
        return {nullptr, 0, status, EngineError::None};
    return {m_chunk.data(), static_cast<std::int32_t>(m_chunk.size()), status, EngineError::None};
}

void Session::end()
{
    std::lock_guard lock(m_mutex);
    // This only cancels the job; the job and the stage stay as they are until the next fetch ends
    // collecting or the session is destroyed.
    if (m_job)
        m_job->cancel();
}

void Session::finishCollecting()
{
    m_job.reset();
    m_pipeline.reset();
    m_samples = {};
    m_stage = Stage::Delivered;
}
