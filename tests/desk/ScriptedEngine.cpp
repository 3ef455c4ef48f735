/*
 * Provides the engine functions the program binds by name: each one records its call, with the
 * arguments as strings, in the single process-wide script, then gives back the answers the test
 * put there. Tests reach the script through Script(), and ResetScript replaces it with a fresh
 * default, which empties the recorded calls, the chunks, the counters and the hooks. Which
 * QTTSInit gets built depends on macros: one that exits the process at once, none at all, or one
 * that records the call.
 */
#include "ScriptedEngine.h"

#include "EngineApi.h"

#include <cstdlib>

// C linkage and default visibility keep each name findable by symbol lookup in the loaded library.
#define EXPORTED extern "C" __attribute__((visibility("default")))

namespace {

// Shared between the exported functions and the tests; it lives for the whole process.
ScriptedEngine script;

// A null pointer is recorded as "<null>" so it can be told apart from an empty string.
std::string Text(const char* text)
{
    return text ? std::string(text) : std::string("<null>");
}

// The length is set only by QTTSTextPut; other calls keep 0.
void Record(const char* function, std::vector<std::string> arguments, std::int32_t length = 0)
{
    script.calls.push_back({function, std::move(arguments), length});
}

}

ScriptedEngine& Script()
{
    return script;
}

void ResetScript()
{
    // Assigning a default-built script also drops the onInit and onAudioGet hooks and restarts
    // session numbering at 1.
    script = ScriptedEngine();
}

std::vector<std::string> ScriptedEngine::functionsCalled() const
{
    std::vector<std::string> names;
    for (const EngineCall& call : calls)
        names.push_back(call.function);
    return names;
}

#if defined(SCRIPTED_EXIT_AT_INIT)
// Tells the program's parent which library of this name was loaded.
EXPORTED std::int32_t QTTSInit(const char*)
{
    // std::_Exit ends the process with this code at once, without destructors or atexit handlers.
    std::_Exit(SCRIPTED_EXIT_AT_INIT);
}
#elif !defined(SCRIPTED_WITHOUT_INIT)
EXPORTED std::int32_t QTTSInit(const char* configuration)
{
    Record("QTTSInit", {Text(configuration)});
    if (script.onInit)
        script.onInit();
    return script.initResult;
}
#endif

EXPORTED const char* QTTSSessionBegin(const char* parameters, std::int32_t* errorCode)
{
    // Records the error code the caller passed in before overwriting it, so errorCode must not be
    // null.
    Record("QTTSSessionBegin", {Text(parameters), std::to_string(*errorCode)});
    *errorCode = script.beginErrorCode;
    if (!script.beginGivesSession)
        return nullptr;
    // Session numbers climb across the script's life, "session-1" then "session-2"; the text is
    // stored so the returned pointer stays valid until the next begin or reset.
    script.sessionText = "session-" + std::to_string(++script.sessionsOpened);
    return script.sessionText.c_str();
}

EXPORTED std::int32_t QTTSTextPut(const char* sessionId, const char* text, std::int32_t length, const char* parameters)
{
    // The text is recorded by the given length, not up to a terminator, so the length must be
    // non-negative and no more than the buffer.
    Record("QTTSTextPut",
           {Text(sessionId), std::string(text, static_cast<std::size_t>(length)), Text(parameters)},
           length);
    return script.textPutResult;
}

EXPORTED const void* QTTSAudioGet(const char* sessionId, std::int32_t* length, std::int32_t* status,
                                  std::int32_t* errorCode)
{
    Record("QTTSAudioGet", {Text(sessionId)});
    // The hook runs before the out-of-chunks check, with the index of the chunk about to be handed
    // out.
    if (script.onAudioGet)
        script.onAudioGet(static_cast<int>(script.nextChunk));
    if (script.nextChunk >= script.chunks.size()) {
        // A script that ran out ends the data, so a faulty test cannot poll for ever.
        *length = 0;
        *status = SynthesisStatusDataEnded;
        return nullptr;
    }
    // The bytes are copied into chunkText so the returned pointer stays valid until the next poll.
    const ScriptedChunk& chunk = script.chunks[script.nextChunk++];
    script.chunkText = chunk.bytes;
    *length = chunk.length < 0 ? static_cast<std::int32_t>(chunk.bytes.size()) : chunk.length;
    *status = chunk.status;
    *errorCode = chunk.errorCode;
    // nullAddress returns null while the length and status are still set from the chunk.
    return chunk.nullAddress ? nullptr : script.chunkText.data();
}

EXPORTED std::int32_t QTTSSessionEnd(const char* sessionId, const char* hints)
{
    Record("QTTSSessionEnd", {Text(sessionId), Text(hints)});
    return script.sessionEndResult;
}

EXPORTED std::int32_t QTTSFini()
{
    Record("QTTSFini", {});
    return script.finiResult;
}
