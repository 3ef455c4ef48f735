#pragma once

// The six functions of the speech-engine library, as the library exports them
// with C linkage. Texts are zero-terminated byte strings (GBK family),
// integers are 32-bit signed.

#include <cstdint>

extern "C" {

// Starts the engine with the configuration text; 0 when it started.
using QTTSInitFunction = std::int32_t(const char* configuration);

// Opens a session; returns its identifier, or null with the error code set. The identifier's
// text belongs to the engine and is freed when the session ends, by QTTSSessionEnd or by
// QTTSFini for every open session: copy it to keep it, and pass that pointer to no call after
// the end, not even a second QTTSSessionEnd.
using QTTSSessionBeginFunction = const char*(const char* parameters, std::int32_t* errorCode);

// Hands the text of `length` bytes to the session; 0 when it was accepted.
using QTTSTextPutFunction
    = std::int32_t(const char* sessionId, const char* text, std::int32_t length, const char* parameters);

// Fetches the next chunk of audio, or null; status 2 marks the end of the data. The bytes
// belong to the engine and stay valid until the session's next QTTSAudioGet or its end.
using QTTSAudioGetFunction
    = const void*(const char* sessionId, std::int32_t* length, std::int32_t* synthesisStatus, std::int32_t* errorCode);

// Ends the session; 0 when it ended.
using QTTSSessionEndFunction = std::int32_t(const char* sessionId, const char* hints);

// Shuts the engine down.
using QTTSFiniFunction = std::int32_t();
}

// The synthesis status that tells the last chunk of a session's audio.
inline constexpr std::int32_t SynthesisStatusDataEnded = 2;
