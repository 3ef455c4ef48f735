#include "MscLibrary.h"

#include "Engine.h"
#include "EngineConfiguration.h"
#include "EngineErrors.h"
#include "SynthesisStatus.h"

#include <memory>
#include <mutex>
#include <span>
#include <type_traits>

static_assert(std::is_same_v<decltype(QTTSInit), QTTSInitFunction>);
static_assert(std::is_same_v<decltype(QTTSSessionBegin), QTTSSessionBeginFunction>);
static_assert(std::is_same_v<decltype(QTTSTextPut), QTTSTextPutFunction>);
static_assert(std::is_same_v<decltype(QTTSAudioGet), QTTSAudioGetFunction>);
static_assert(std::is_same_v<decltype(QTTSSessionEnd), QTTSSessionEndFunction>);
static_assert(std::is_same_v<decltype(QTTSFini), QTTSFiniFunction>);

namespace {

// The engine between QTTSInit and QTTSFini; ended at the latest when the library unloads.
std::mutex engineMutex;
std::shared_ptr<Engine> runningEngine;

std::shared_ptr<Engine> engine()
{
    std::lock_guard lock(engineMutex);
    return runningEngine;
}

template<typename Value>
void report(Value *destination, Value value)
{
    if (destination)
        *destination = value;
}

} // namespace

std::int32_t QTTSInit(const char *configuration)
{
    if (!configuration)
        return errorCode(EngineError::InvalidConfiguration);
    std::lock_guard lock(engineMutex);
    if (runningEngine)
        return errorCode(EngineError::AlreadyInitialized);
    EngineConfiguration settings;
    if (const auto error = parseEngineConfiguration(configuration, settings); error != EngineError::None)
        return errorCode(error);
    auto started = std::make_shared<Engine>(settings);
    if (const auto error = started->start(); error != EngineError::None)
        return errorCode(error);
    runningEngine = std::move(started);
    return errorCode(EngineError::None);
}

const char *QTTSSessionBegin(const char *parameters, std::int32_t *errorCodeOut)
{
    const auto running = engine();
    EngineError error = EngineError::None;
    const char *sessionId = nullptr;
    if (!running)
        error = EngineError::NotInitialized;
    else if (!parameters)
        error = EngineError::InvalidArgument;
    else
        sessionId = running->beginSession(parameters, error);
    report(errorCodeOut, errorCode(error));
    return sessionId;
}

std::int32_t QTTSTextPut(const char *sessionId, const char *text, std::int32_t length, const char *)
{
    const auto running = engine();
    if (!running)
        return errorCode(EngineError::NotInitialized);
    if (!sessionId || (!text && length != 0) || length < 0)
        return errorCode(EngineError::InvalidArgument);
    return errorCode(running->putText(sessionId, std::span(text, static_cast<std::size_t>(length))));
}

const void *QTTSAudioGet(const char *sessionId, std::int32_t *length, std::int32_t *synthesisStatus,
                         std::int32_t *errorCodeOut)
{
    const auto running = engine();
    AudioChunk chunk{nullptr, 0, SynthesisStatusEnded, EngineError::None};
    if (!running)
        chunk.error = EngineError::NotInitialized;
    else if (!sessionId)
        chunk.error = EngineError::InvalidArgument;
    else
        chunk = running->fetchAudio(sessionId);
    report(length, chunk.length);
    report(synthesisStatus, chunk.status);
    report(errorCodeOut, errorCode(chunk.error));
    return chunk.data;
}

std::int32_t QTTSSessionEnd(const char *sessionId, const char *)
{
    const auto running = engine();
    if (!running)
        return errorCode(EngineError::NotInitialized);
    if (!sessionId)
        return errorCode(EngineError::InvalidArgument);
    return errorCode(running->endSession(sessionId));
}

std::int32_t QTTSFini()
{
    std::shared_ptr<Engine> ending;
    {
        std::lock_guard lock(engineMutex);
        ending = std::move(runningEngine);
    }
    if (!ending)
        return errorCode(EngineError::NotInitialized);
    // Stopped here, not when the last caller lets go, so that a new QTTSInit never meets the old worker.
    ending->shutdown();
    return errorCode(EngineError::None);
}
