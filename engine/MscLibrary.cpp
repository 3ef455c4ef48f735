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

// Held over the whole of a start or a shut-down, the old worker's end included, so that
// a new start waits until the old worker has left espeak-ng.
std::mutex lifeCycleMutex;
// Guards only the hand-out of the running engine, so that no other call waits on a start or a shut-down.
std::mutex engineMutex;
// The engine between QTTSInit and QTTSFini; ended at the latest when the process ends.
std::shared_ptr<Engine> runningEngine;

std::shared_ptr<Engine> engine()
{
    std::lock_guard lock(engineMutex);
    return runningEngine;
}

template <typename Value>
void report(Value* destination, Value value)
{
    if (destination)
        *destination = value;
}

// No exception may cross into the C caller; running out of memory becomes an error code.
template <typename Call>
std::int32_t guarded(Call call)
{
    try {
        return errorCode(call());
    } catch (...) {
        return errorCode(EngineError::InternalFailure);
    }
}

EngineError initialize(const char* configuration)
{
    if (!configuration)
        return EngineError::InvalidConfiguration;
    std::lock_guard lifeCycle(lifeCycleMutex);
    if (engine())
        return EngineError::AlreadyInitialized;
    EngineConfiguration settings;
    if (const auto error = parseEngineConfiguration(configuration, settings); error != EngineError::None)
        return error;
    auto started = std::make_shared<Engine>(settings);
    if (const auto error = started->start(); error != EngineError::None)
        return error;
    std::lock_guard lock(engineMutex);
    runningEngine = std::move(started);
    return EngineError::None;
}

const char* beginSession(const char* parameters, EngineError& error)
{
    const auto running = engine();
    if (!running) {
        error = EngineError::NotInitialized;
        return nullptr;
    }
    if (!parameters) {
        error = EngineError::InvalidArgument;
        return nullptr;
    }
    return running->beginSession(parameters, error);
}

EngineError putText(const char* sessionId, const char* text, std::int32_t length)
{
    const auto running = engine();
    if (!running)
        return EngineError::NotInitialized;
    if (!sessionId || (!text && length != 0) || length < 0)
        return EngineError::InvalidArgument;
    return running->putText(sessionId, std::span(text, static_cast<std::size_t>(length)));
}

AudioChunk fetchAudio(const char* sessionId)
{
    const auto running = engine();
    if (!running)
        return {nullptr, 0, SynthesisStatusEnded, EngineError::NotInitialized};
    if (!sessionId)
        return {nullptr, 0, SynthesisStatusEnded, EngineError::InvalidArgument};
    return running->fetchAudio(sessionId);
}

EngineError endSession(const char* sessionId)
{
    const auto running = engine();
    if (!running)
        return EngineError::NotInitialized;
    if (!sessionId)
        return EngineError::InvalidArgument;
    return running->endSession(sessionId);
}

EngineError finish()
{
    std::lock_guard lifeCycle(lifeCycleMutex);
    std::shared_ptr<Engine> ending;
    {
        std::lock_guard lock(engineMutex);
        ending = std::move(runningEngine);
    }
    if (!ending)
        return EngineError::NotInitialized;
    // Stopped here, not when the last caller lets go, so that a new QTTSInit never meets the old worker;
    // calls that got the engine before it was taken out find it shut down.
    ending->shutdown();
    return EngineError::None;
}

} // namespace

std::int32_t QTTSInit(const char* configuration)
{
    return guarded([&] { return initialize(configuration); });
}

const char* QTTSSessionBegin(const char* parameters, std::int32_t* errorCodeOut)
{
    EngineError error = EngineError::None;
    const char* sessionId = nullptr;
    report(errorCodeOut, guarded([&] {
               sessionId = beginSession(parameters, error);
               return error;
           }));
    return sessionId;
}

std::int32_t QTTSTextPut(const char* sessionId, const char* text, std::int32_t length, const char*)
{
    return guarded([&] { return putText(sessionId, text, length); });
}

const void* QTTSAudioGet(const char* sessionId, std::int32_t* length, std::int32_t* synthesisStatus,
                         std::int32_t* errorCodeOut)
{
    AudioChunk chunk;
    const std::int32_t error = guarded([&] {
        chunk = fetchAudio(sessionId);
        return chunk.error;
    });
    // Every error also ends the data, so that a caller polling for the end stops.
    if (error != errorCode(EngineError::None))
        chunk = {nullptr, 0, SynthesisStatusEnded};
    report(length, chunk.length);
    report(synthesisStatus, chunk.status);
    report(errorCodeOut, error);
    return chunk.data;
}

std::int32_t QTTSSessionEnd(const char* sessionId, const char*)
{
    return guarded([&] { return endSession(sessionId); });
}

std::int32_t QTTSFini()
{
    return guarded(finish);
}
