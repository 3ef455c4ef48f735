#pragma once

// The one thread that makes every espeak-ng call, since espeak-ng keeps global
// state and is not thread-safe. It runs the submitted jobs one after another.

#include "EngineErrors.h"
#include "SynthesisJob.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

class SpeechWorker
{
public:
    SpeechWorker() = default;
    ~SpeechWorker();
    SpeechWorker(const SpeechWorker&) = delete;
    SpeechWorker& operator=(const SpeechWorker&) = delete;

    // Starts the thread and has it load espeak-ng; stops it again on failure.
    EngineError start();
    // Ends the job being made, whose text espeak-ng then finishes unheard, drops the waiting
    // ones and joins the thread.
    void stop();

    void submit(std::shared_ptr<SynthesisJob> job);

    // The sample rate of espeak-ng's output.
    static constexpr int sampleRate = 22050;

private:
    void run(std::promise<EngineError>& started);
    std::shared_ptr<SynthesisJob> nextJob();
    static void synthesize(SynthesisJob& job);

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_jobsChanged;
    std::deque<std::shared_ptr<SynthesisJob>> m_jobs;
    std::shared_ptr<SynthesisJob> m_current;
    bool m_stopping = false;
};
