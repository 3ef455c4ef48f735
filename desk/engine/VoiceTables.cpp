/*
 * Holds the constant tables of the three engine types and their voices: the display text that the
 * lists show, and the value that is sent as ent or vcn. Table order is list order, so indexes read
 * from the lists look entries up here. The defaultVoice of each type is selected by text and has
 * to equal one of its voices' display texts.
 */
#include "VoiceTables.h"

namespace engine {

namespace {

constexpr Voice ChineseVoices[] = {
    {"小妍(青年女声)", "xiaoyan"},
    {"小宇(青年男声)", "xiaoyu"},
};

constexpr Voice EnglishVoices[] = {
    {"Catherine（英文女声）", "Catherine"},
    {"henry（英文男声）", "henry"},
};

constexpr Voice PersonalisedVoices[] = {
    {"小梅（粤语）", "vixm"},
    {"小莉（台湾普通话）", "vixl"},
    {"小蓉（四川话）", "vixr"},
    {"小芸（东北话）", "vixyun"},
    {"小坤（河南话）", "vixk"},
    {"小强（湖南话）", "vixqiang"},
    {"小莹（陕西话）", "vixying"},
    {"小芹（青年女声）", "vixq"},
    {"小峰（青年男声）", "vixf"},
    {"楠楠（童年女声）", "vinn"},
    {"小佳（少年女声）", "vixjia"},
    {"天畅（青年女声）", "vitch"},
    {"老孙（老年男声）", "vils"},
    {"Terry（青年女英文）", "viterry"},
    {"艳萍（带语气）", "viyping"},
};

// Each default voice must equal a display text in its voice table character for character,
// brackets included, or no voice is selected by default.
constexpr EngineType Types[] = {
    {"中文合成引擎", "intp65", ChineseVoices, "小妍(青年女声)"},
    {"英文合成引擎", "intp65_en", EnglishVoices, "Catherine（英文女声）"},
    {"个性化语音引擎", "vivi21", PersonalisedVoices, "艳萍（带语气）"},
};

}

std::span<const EngineType> EngineTypes()
{
    // The array has static storage, so the span of three types stays valid for the whole run.
    return Types;
}

}
