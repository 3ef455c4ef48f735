#pragma once

// The six functions of the speech engine, bound by name at run time: the
// library is loaded at the first call of any of them and each function is
// found at its own first call. A library or function that cannot be found
// ends the program through the error box.

#include <cstdint>

namespace engine {

inline constexpr const char* EngineLibraryName = "libmsc.so";

std::int32_t QTTSInit(const char* configuration);
const char* QTTSSessionBegin(const char* parameters, std::int32_t* errorCode);
std::int32_t QTTSTextPut(const char* sessionId, const char* text, std::int32_t length, const char* parameters);
const void* QTTSAudioGet(const char* sessionId, std::int32_t* length, std::int32_t* synthesisStatus,
                         std::int32_t* errorCode);
std::int32_t QTTSSessionEnd(const char* sessionId, const char* hints);
std::int32_t QTTSFini();

// Finds QTTSInit as its first call would, without calling it: a missing
// library or function ends the program here all the same.
void BindQTTSInit();

}
