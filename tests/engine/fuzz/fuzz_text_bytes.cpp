// Any bytes as text, in every text encoding and text type, give audio or an error code. Each
// session ends after its first chunk, so that the fuzzer tries many texts, not long syntheses.

#include "FuzzedEngine.h"

#include <array>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startEngine();
    return 0;
}

// The first byte picks the encoding, the text type and the engine type; the rest is the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    constexpr std::array encodings{"GB2312", "GBK", "GB18030", "BIG5", "UNICODE", "UTF8", "AUTO"};
    constexpr std::array engines{"intp65", "intp65_en", "vivi21"};
    const unsigned choice = data[0];
    const std::string parameters = std::string("tte=") + encodings[choice % encodings.size()]
        + ",ttp=" + ((choice / encodings.size()) % 2 ? "ssml" : "text")
        + ",ent=" + engines[(choice / encodings.size() / 2) % engines.size()];

    std::int32_t error = -1;
    const char* sessionId = QTTSSessionBegin(parameters.c_str(), &error);
    require(sessionId != nullptr && error == 0);
    const auto* text = reinterpret_cast<const char*>(data + 1);
    const auto length = static_cast<std::int32_t>(size - 1);
    const std::int32_t put = QTTSTextPut(sessionId, text, length, "");
    require(put == 0
            || isOneOf(put,
                       {EngineError::TextEmpty,
                        EngineError::TextTooLong,
                        EngineError::TextUndecodable,
                        EngineError::TextNotSpeakable}));
    if (put == 0)
        pollAudio(sessionId, true);
    require(QTTSSessionEnd(sessionId, "") == 0);
    return 0;
}
