#pragma once

// What the fuzzers of the six functions share: a running engine and a check that a session's audio ends properly.

#include "EngineErrors.h"
#include "MscLibrary.h"

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

// Stops the fuzzer with a crash, so that a broken promise of the engine counts as a finding.
inline void require(bool promise)
{
    if (!promise)
        std::abort();
}

inline void startEngine()
{
    require(QTTSInit("server_url=localhost:80/index.htm,appid=5a1b2c3d,timeout=5000,"
                     "coding_libs=speex.dll,max_text_size=1024")
            == 0);
}

inline bool isOneOf(std::int32_t error, std::initializer_list<EngineError> allowed)
{
    for (const EngineError each : allowed) {
        if (error == errorCode(each))
            return true;
    }
    return false;
}

// Polls until the audio has ended, or only until its first chunk; every answer must be well formed.
inline void pollAudio(const char* sessionId, bool untilFirstChunk = false)
{
    std::int32_t status = 0;
    for (int polls = 0; status != SynthesisStatusDataEnded; ++polls) {
        require(polls < 100000);
        std::int32_t length = -1;
        std::int32_t error = -1;
        const void* chunk = QTTSAudioGet(sessionId, &length, &status, &error);
        require((chunk == nullptr) == (length == 0));
        require(length % 2 == 0);
        if (error != 0) {
            require(isOneOf(error, {EngineError::SynthesisTimeout, EngineError::SynthesisFailed}));
            require(status == SynthesisStatusDataEnded);
        }
        if (untilFirstChunk && chunk)
            return;
    }
}
