#pragma once

// One synthesis, shared by the session that asked for it and the worker that makes it.
// The worker appends espeak-ng's samples, waiting while it is far ahead of the
// session; while another job waits for the worker it goes on, filling block after
// block. The session takes the samples as they come, a block at a time.

#include "EngineErrors.h"
#include "VoiceCatalog.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <string>
#include <vector>

struct SpeechRequest
{
    std::string text; // UTF-8
    const Voice* voice = nullptr;
    int speed = 5;
    bool ssml = false;
};

class SynthesisJob
{
public:
    using Clock = std::chrono::steady_clock;

    // The timeout counts from the moment the worker begins the job, not from its time in the queue.
    SynthesisJob(SpeechRequest request, std::chrono::milliseconds timeout);

    const SpeechRequest& request() const { return m_request; }

    // Worker side. `begin` answers false when the job has already ended; samples that come
    // after the end are dropped. A job that finishes without any audio has failed.
    bool begin();
    void append(std::span<const std::int16_t> samples);
    void finish(EngineError result);
    // Another job waits for the worker: this one is made to its end at full speed, whether
    // or not its caller polls. A text is at most max_text_size bytes, so its audio is bounded.
    void stopHoldingBack();

    // Session side.
    struct Taken
    {
        bool ended = false;
        EngineError error = EngineError::None;
    };
    // Moves the oldest full block, or else the samples made so far, into `samples`,
    // waiting up to `wait` for some; `ended` comes with the last of them.
    Taken take(std::vector<std::int16_t>& samples, std::chrono::milliseconds wait);
    void cancel();

    // About ten seconds of espeak-ng's audio; enough for either side to hold without growing,
    // and the size of each block made ahead while other jobs wait.
    static constexpr std::size_t mostSamplesAhead = 220500;
    static constexpr std::size_t bufferCapacity = mostSamplesAhead + 8192;

private:
    static constexpr std::size_t wakeThreshold = mostSamplesAhead / 4;

    bool isOverdue() const { return Clock::now() > m_deadline; }
    void endLocked(EngineError result);

    const SpeechRequest m_request;
    const std::chrono::milliseconds m_timeout;
    Clock::time_point m_deadline = Clock::time_point::max();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::condition_variable m_roomMade;
    std::vector<std::int16_t> m_samples;
    // Full blocks, oldest first; a vector grown instead would copy and touch its memory again on every growth.
    std::deque<std::vector<std::int16_t>> m_fullBlocks;
    bool m_started = false;
    bool m_holdingBack = true;
    bool m_ended = false;
    EngineError m_error = EngineError::None;
};
