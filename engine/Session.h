#pragma once

// One open session: its settings, its current synthesis and the chunk last handed out.

#include "AudioPipeline.h"
#include "EngineErrors.h"
#include "SessionSettings.h"
#include "SynthesisJob.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct AudioChunk
{
    const void* data = nullptr; // null when nothing is ready
    std::int32_t length = 0;
    std::int32_t status = 0;
    EngineError error = EngineError::None;
};

class Session
{
public:
    Session(std::string id, const SessionSettings& settings);
    ~Session();

    const std::string& id() const { return m_id; }
    const SessionSettings& settings() const { return m_settings; }

    // Starts collecting the job's audio, unless the audio of the last text is
    // still being handed out; the caller then hands the job to the worker.
    bool begin(std::shared_ptr<SynthesisJob> job);
    // The next chunk, valid until the next call; waits a little when none is ready.
    AudioChunk fetchAudio();
    // Stops a synthesis that is still running.
    void end();

    // How long fetchAudio waits for audio before answering empty.
    static constexpr std::chrono::milliseconds audioWait{10};

private:
    enum class Stage { AwaitingText, Collecting, Delivered };

    // Lets go of the synthesis and its buffers once its end has been handed out.
    void finishCollecting();

    const std::string m_id;
    const SessionSettings m_settings;

    std::mutex m_mutex;
    Stage m_stage = Stage::AwaitingText;
    std::shared_ptr<SynthesisJob> m_job;
    std::optional<AudioPipeline> m_pipeline;
    std::vector<std::int16_t> m_samples;
    std::vector<char> m_chunk;
};
