/*
 * Parses a session's parameter text into SessionSettings. The text is split against the known
 * session keys, and each pair other than ent and vcn is checked and stored into a fresh settings
 * value. ent and vcn are collected and resolved together into a voice at the end. The caller's
 * settings are replaced only when every step succeeded, so a refused text leaves them unchanged.
 */
#include "SessionSettings.h"

#include "KeyValueText.h"

#include <array>
#include <optional>
#include <utility>

namespace {

// Names are compared exactly, case included, and several names share an encoding: GB2312, GBK and
// GB18030 are all read as GB18030.
constexpr std::array textEncodings{
    std::pair{std::string_view("GB2312"), TextEncoding::Gb18030},
    std::pair{std::string_view("GBK"), TextEncoding::Gb18030},
    std::pair{std::string_view("GB18030"), TextEncoding::Gb18030},
    std::pair{std::string_view("BIG5"), TextEncoding::Big5},
    std::pair{std::string_view("UNICODE"), TextEncoding::Utf16LittleEndian},
    std::pair{std::string_view("UTF8"), TextEncoding::Utf8},
    std::pair{std::string_view("AUTO"), TextEncoding::Auto},
};

// Audio codecs with their highest compression level; raw takes no level.
constexpr std::array audioCodecs{
    std::pair{std::string_view("raw"), -1},
    std::pair{std::string_view("amr"), 7},
    std::pair{std::string_view("amr-fx"), 7},
    std::pair{std::string_view("amr-wb"), 7},
    std::pair{std::string_view("amr-wb-fx"), 7},
    std::pair{std::string_view("speex"), 10},
    std::pair{std::string_view("speex-wb"), 10},
};

// These are the only keys a session text may hold; splitKeyValueText refuses any other key.
constexpr std::string_view sessionKeys[] = {"ssm", "ent", "vcn", "spd", "vol", "ttp", "tte", "bgs", "aue", "auf"};

std::optional<TextEncoding> parseTextEncoding(std::string_view name)
{
    for (const auto& [known, encoding] : textEncodings) {
        if (known == name)
            return encoding;
    }
    return std::nullopt;
}

// Every codec and level is accepted; the audio always comes back uncompressed.
bool isAudioCodec(std::string_view value)
{
    // A value is either "codec" or "codec;level". "speex;7" is accepted, while "speex;11" is
    // refused as out of range, and "raw;0" is refused because raw's highest level is -1.
    const auto semicolon = value.find(';');
    const auto codec = value.substr(0, semicolon);
    for (const auto& [known, highestLevel] : audioCodecs) {
        if (known != codec)
            continue;
        if (semicolon == std::string_view::npos)
            return true;
        return highestLevel >= 0 && parseBoundedNumber(value.substr(semicolon + 1), 0, highestLevel).has_value();
    }
    return false;
}

std::optional<int> parseSampleRate(std::string_view format)
{
    // Only these two exact strings are accepted, with no blanks and no other rates.
    if (format == "audio/L16;rate=8000")
        return 8000;
    if (format == "audio/L16;rate=16000")
        return 16000;
    return std::nullopt;
}

std::optional<bool> parseSwitch(std::string_view value, std::string_view off, std::string_view on)
{
    if (value == off)
        return false;
    if (value == on)
        return true;
    return std::nullopt;
}

struct VoiceChoice
{
    std::optional<std::string_view> engine;
    std::optional<std::string_view> voice;
};

EngineError chooseVoice(const VoiceChoice& choice, SessionSettings& settings)
{
    // An ent value is checked even when vcn is absent. Without ent, the default voice of "vivi21"
    // is used.
    if (choice.engine && !isEngineType(*choice.engine))
        return EngineError::InvalidParameterValue;
    if (!choice.voice) {
        settings.voice = &defaultVoice(choice.engine.value_or("vivi21"));
        return EngineError::None;
    }
    const Voice* voice = findVoice(*choice.voice);
    if (!voice)
        return EngineError::InvalidParameterValue;
    // A named voice must belong to the named engine; with no ent given, any known voice is
    // accepted.
    if (choice.engine && voice->engine != *choice.engine)
        return EngineError::VoiceNotInEngine;
    settings.voice = voice;
    return EngineError::None;
}

// Stores a parsed value; tells whether there was one.
template <typename Value>
bool store(const std::optional<Value>& parsed, Value& setting)
{
    if (parsed)
        setting = *parsed;
    return parsed.has_value();
}

// Reads one key other than ent and vcn into the settings.
EngineError readSetting(const KeyValue& pair, SessionSettings& settings)
{
    const auto& [key, value] = pair;
    bool valid = false;
    if (key == "ssm")
        valid = value == "1";
    else if (key == "spd")
        valid = store(parseBoundedNumber(value, 0, 10), settings.speed);
    else if (key == "vol")
        valid = store(parseBoundedNumber(value, 0, 10), settings.volume);
    else if (key == "ttp")
        valid = store(parseSwitch(value, "text", "ssml"), settings.ssml);
    else if (key == "tte")
        valid = store(parseTextEncoding(value), settings.encoding);
    else if (key == "bgs")
        valid = store(parseSwitch(value, "0", "1"), settings.backgroundSound);
    else if (key == "aue")
        valid = isAudioCodec(value);
    else if (key == "auf")
        valid = store(parseSampleRate(value), settings.sampleRate);
    else
        return EngineError::UnknownParameter;
    return valid ? EngineError::None : EngineError::InvalidParameterValue;
}

} // namespace

EngineError parseSessionSettings(std::string_view text, SessionSettings& settings)
{
    // Every fault found while splitting, whether an unknown or repeated key or an entry without
    // '=', is reported as UnknownParameter.
    const auto pairs = splitKeyValueText(text, sessionKeys);
    if (!pairs)
        return EngineError::UnknownParameter;

    // Reading starts from default-constructed settings rather than the caller's, so any key the
    // text leaves out falls back to its default.
    SessionSettings read;
    VoiceChoice voiceChoice;
    for (const auto& pair : *pairs) {
        if (pair.key == "ent") {
            voiceChoice.engine = pair.value;
        } else if (pair.key == "vcn") {
            voiceChoice.voice = pair.value;
        } else if (const auto error = readSetting(pair, read); error != EngineError::None) {
            // The first invalid value stops reading before the voice is chosen, so ent and vcn are
            // not checked in that case.
            return error;
        }
    }
    if (const auto error = chooseVoice(voiceChoice, read); error != EngineError::None)
        return error;
    settings = read;
    return EngineError::None;
}
