/*
 * Holds a fixed table of voices, each tied to one of three engine types and to an espeak-ng voice
 * with its pitch settings. Voices are looked up by exact name. defaultVoice picks one voice for
 * each engine type, and an unknown type gets the personal engine's default.
 */
#include "VoiceCatalog.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::string_view chineseEngine = "intp65";
constexpr std::string_view englishEngine = "intp65_en";
constexpr std::string_view personalEngine = "vivi21";

// The regional voices speak standard Mandarin; only Cantonese has a language of its own.
constexpr std::array voices{
    Voice{"xiaoyan", chineseEngine, "cmn+f2", 55},        Voice{"xiaoyu", chineseEngine, "cmn+m3", 50},
    Voice{"Catherine", englishEngine, "en+f4", 50},       Voice{"henry", englishEngine, "en+m3", 45},
    Voice{"vixm", personalEngine, "yue+f2", 55},          Voice{"vixl", personalEngine, "cmn+f4", 58},
    Voice{"vixr", personalEngine, "cmn+f1", 52},          Voice{"vixyun", personalEngine, "cmn+f3", 50},
    Voice{"vixk", personalEngine, "cmn+m2", 48},          Voice{"vixqiang", personalEngine, "cmn+m4", 52},
    Voice{"vixying", personalEngine, "cmn+f5", 50},       Voice{"vixq", personalEngine, "cmn+f2", 60},
    Voice{"vixf", personalEngine, "cmn+m1", 55},          Voice{"vinn", personalEngine, "cmn+f5", 92, 70},
    Voice{"vixjia", personalEngine, "cmn+f4", 75, 60},    Voice{"vitch", personalEngine, "cmn+f3", 56},
    Voice{"vils", personalEngine, "cmn+grandpa", 40, 40}, Voice{"viterry", personalEngine, "en-us+f2", 58},
    Voice{"viyping", personalEngine, "cmn+f1", 55, 90},
};

} // namespace

bool isEngineType(std::string_view engine)
{
    // Only these three exact strings count; the comparison is case-sensitive.
    return engine == chineseEngine || engine == englishEngine || engine == personalEngine;
}

const Voice* findVoice(std::string_view name)
{
    // The first exact, case-sensitive match wins, so "catherine" finds nothing and null comes
    // back.
    const auto found
        = std::find_if(voices.begin(), voices.end(), [&](const Voice& voice) { return voice.name == name; });
    return found == voices.end() ? nullptr : &*found;
}

const Voice& defaultVoice(std::string_view engine)
{
    // Each dereference needs the named voice to be in the table; if a name there changed,
    // findVoice would return null here.
    if (engine == chineseEngine)
        return *findVoice("xiaoyan");
    if (engine == englishEngine)
        return *findVoice("Catherine");
    // Any other engine, including an unknown or empty one, gets viyping.
    return *findVoice("viyping");
}
