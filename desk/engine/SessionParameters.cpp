/*
 * Turns the form's selections into the engine's session parameter text. Indexes are checked
 * against their tables before any lookup, and the engine type's entry decides which voice table
 * the voice index is checked against. Texts are converted with ToCodePage and sent as they stand.
 * For example, the defaults give "aue=speex;7" and "auf=audio/L16;rate=16000".
 */
#include "SessionParameters.h"

#include "VoiceTables.h"

#include "CodePage.h"

namespace engine {

namespace {

constexpr const char* TextTypeValues[] = {"text", "ssml"};

bool InTable(int index, std::size_t size)
{
    // A negative index, such as -1 for no selection, fails the first test, so the cast to size_t
    // never wraps.
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

// The raw codec alone carries no level.
QByteArray AudioEncodingValue(const SessionSelections& selections)
{
    QByteArray value = platform::ToCodePage(selections.audioCodecText);
    // Index 0 is raw. "speex" with level "7" gives "speex;7", while "raw" is sent alone.
    if (selections.audioCodec != 0)
        value += ';' + platform::ToCodePage(selections.compressionLevel);
    return value;
}

}

std::optional<QByteArray> SessionParameterText(const SessionSelections& selections)
{
    const auto types = EngineTypes();
    if (!InTable(selections.engineType, types.size()))
        return std::nullopt;
    // engineType has been checked, so the voice can be checked against this type's own voices.
    const EngineType& type = types[static_cast<std::size_t>(selections.engineType)];
    if (!InTable(selections.voice, type.voices.size()) || !InTable(selections.textType, std::size(TextTypeValues)))
        return std::nullopt;

    using platform::ToCodePage;
    // One key=value pair a line, in the order the engine is given them.
    // clang-format off
    return QByteArray("ssm=") + "1"
        + ",ent=" + type.value
        + ",vcn=" + type.voices[static_cast<std::size_t>(selections.voice)].value
        + ",spd=" + ToCodePage(selections.speed)
        + ",vol=" + ToCodePage(selections.volume)
        + ",ttp=" + TextTypeValues[selections.textType]
        + ",tte=" + ToCodePage(selections.textEncoding)
        + ",bgs=" + ToCodePage(selections.backgroundSound)
        + ",aue=" + AudioEncodingValue(selections)
        + ",auf=" + ToCodePage(selections.audioFormat);
    // clang-format on
}

}
