#pragma once

// The running engine between QTTSInit and QTTSFini: its configuration, its
// open sessions and the worker that speaks for them.

#include "EngineConfiguration.h"
#include "EngineErrors.h"
#include "Session.h"
#include "SpeechWorker.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

class Engine
{
public:
    explicit Engine(const EngineConfiguration& configuration);
    ~Engine();

    EngineError start();
    // Ends every session and the worker; calls that still arrive open no session and find none.
    void shutdown();

    // The identifier stays valid until the session ends.
    const char* beginSession(std::string_view parameters, EngineError& error);
    EngineError putText(std::string_view sessionId, std::span<const char> text);
    AudioChunk fetchAudio(std::string_view sessionId);
    EngineError endSession(std::string_view sessionId);

    // More open sessions than this are refused, so that forgotten ones cannot pile up.
    static constexpr std::size_t maximumSessions = 256;

private:
    std::shared_ptr<Session> findSession(std::string_view sessionId);

    const EngineConfiguration m_configuration;
    SpeechWorker m_worker;
    std::mutex m_mutex;
    std::map<std::string, std::shared_ptr<Session>, std::less<>> m_sessions;
    bool m_shutDown = false;
};
