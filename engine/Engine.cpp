/*
 * Implements the engine's session calls. A mutex-guarded map owns the open sessions through
 * shared_ptr. putText checks and decodes the text, then hands one SynthesisJob to both the session
 * and the worker, and fetchAudio reads results from the session. shutdown marks the engine as shut
 * down, ends every session and stops the worker; after that, beginSession is refused and the other
 * calls find no session.
 */
#include "Engine.h"

#include "SpeakableText.h"
#include "SynthesisStatus.h"
#include "TextDecoder.h"

#include <atomic>

namespace {

// Counts across engine restarts, so that an identifier from before QTTSFini never names a new session.
std::atomic<std::uint64_t> sessionsBegun = 0;

std::string newSessionId()
{
    // Pre-increment, so the first identifier is "rufalen-tts-1".
    return "rufalen-tts-" + std::to_string(++sessionsBegun);
}

} // namespace

Engine::Engine(const EngineConfiguration& configuration)
    : m_configuration(configuration)
{ }

Engine::~Engine()
{
    shutdown();
}

EngineError Engine::start()
{
    return m_worker.start();
}

void Engine::shutdown()
{
    // The sessions are taken out under the lock and ended after it is released, so Session::end
    // never runs while m_mutex is held. m_shutDown is set under the same lock, so no session can
    // be added afterwards.
    std::map<std::string, std::shared_ptr<Session>, std::less<>> ended;
    {
        std::lock_guard lock(m_mutex);
        m_shutDown = true;
        ended.swap(m_sessions);
    }
    for (const auto& [id, session] : ended)
        session->end();
    // The worker stops only after every session has been ended.
    m_worker.stop();
}

const char* Engine::beginSession(std::string_view parameters, EngineError& error)
{
    SessionSettings settings;
    // The parameters are parsed before the lock is taken, so malformed parameters are reported
    // even after shutdown.
    error = parseSessionSettings(parameters, settings);
    if (error != EngineError::None)
        return nullptr;

    std::lock_guard lock(m_mutex);
    if (m_shutDown) {
        error = EngineError::NotInitialized;
        return nullptr;
    }
    if (m_sessions.size() >= maximumSessions) {
        error = EngineError::TooManySessions;
        return nullptr;
    }
    auto session = std::make_shared<Session>(newSessionId(), settings);
    // Points into the id string owned by the Session that the map holds, so it stays valid while
    // the session is in the map.
    const char* id = session->id().c_str();
    m_sessions.emplace(session->id(), std::move(session));
    return id;
}

EngineError Engine::putText(std::string_view sessionId, std::span<const char> text)
{
    const auto session = findSession(sessionId);
    if (!session)
        return EngineError::UnknownSession;
    if (text.empty())
        return EngineError::TextEmpty;
    // The limit counts raw bytes, before decoding.
    if (text.size() > static_cast<std::size_t>(m_configuration.maxTextSize))
        return EngineError::TextTooLong;

    const SessionSettings& settings = session->settings();
    auto decoded = decodeText(text, settings.encoding);
    if (!decoded)
        return EngineError::TextUndecodable;
    if (!hasSomethingToSpeak(*decoded, settings.ssml))
        return EngineError::TextNotSpeakable;

    SpeechRequest request{speakableText(*decoded), settings.voice, settings.speed, settings.ssml};
    auto job = std::make_shared<SynthesisJob>(std::move(request), m_configuration.timeout);
    // begin refuses a job while the session has one running; the job reaches the worker only after
    // the session has accepted it.
    if (!session->begin(job))
        return EngineError::SessionBusy;
    m_worker.submit(std::move(job));
    return EngineError::None;
}

AudioChunk Engine::fetchAudio(std::string_view sessionId)
{
    const auto session = findSession(sessionId);
    if (!session)
        return {nullptr, 0, SynthesisStatusEnded, EngineError::UnknownSession};
    return session->fetchAudio();
}

EngineError Engine::endSession(std::string_view sessionId)
{
    std::shared_ptr<Session> session;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_sessions.find(sessionId);
        if (found == m_sessions.end())
            return EngineError::UnknownSession;
        // The session is removed under the lock and ended after it is released, as in shutdown.
        session = std::move(found->second);
        m_sessions.erase(found);
    }
    session->end();
    return EngineError::None;
}

std::shared_ptr<Session> Engine::findSession(std::string_view sessionId)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_sessions.find(sessionId);
    // The returned shared_ptr keeps the session alive for the caller even if endSession removes it
    // meanwhile.
    return found == m_sessions.end() ? nullptr : found->second;
}
