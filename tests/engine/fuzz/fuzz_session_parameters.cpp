// Any session parameter text opens a session or gives an error code, and an opened session speaks.

#include "FuzzedEngine.h"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string parameters(reinterpret_cast<const char*>(data), size);
    std::int32_t error = -1;
    const char* sessionId = QTTSSessionBegin(parameters.c_str(), &error);
    require((sessionId == nullptr) == (error != 0));
    if (!sessionId) {
        require(isOneOf(
            error, {EngineError::UnknownParameter, EngineError::InvalidParameterValue, EngineError::VoiceNotInEngine}));
        return 0;
    }
    // Two ASCII letters read as text in every encoding, and as one character in UTF-16.
    constexpr std::string_view text = "ok";
    require(QTTSTextPut(sessionId, text.data(), static_cast<std::int32_t>(text.size()), "") == 0);
    pollAudio(sessionId);
    require(QTTSSessionEnd(sessionId, "") == 0);
    return 0;
}
