// The engine in a caller whose locale is not UTF-8: every call leaves the process's locale as
// the caller set it, and the engine speaks the same as under a UTF-8 locale.

#include "EngineTestSupport.h"

#include <clocale>
#include <string>
#include <vector>

namespace {

struct SpokenText
{
    const char* name;
    const char* parameters;
    std::string_view text;
};

const SpokenText texts[] = {
    {"Chinese", "ent=intp65,vcn=xiaoyan,tte=UTF8", greetingUtf8},
    {"AccentedLatin",
     "ent=intp65_en,vcn=Catherine,tte=UTF8",
     "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65 \xC3\xA0 la fa\xC3\xA7on de Zo\xC3\xAB, na\xC3\xAFve se\xC3\xB1or "
     "M\xC3\xBCller"},
    {"Ssml",
     "ent=intp65,vcn=xiaoyan,tte=UTF8,ttp=ssml",
     "<speak>\xE4\xBD\xA0\xE5\xA5\xBD<break time=\"300ms\"/>"
     "<prosody rate=\"slow\">Caf\xC3\xA9 cr\xC3\xA8me</prosody></speak>"},
};

std::string processLocale()
{
    return std::setlocale(LC_ALL, nullptr);
}

// Starts the engine in the caller's locale, speaks every text and shuts the engine down,
// checking the locale after each call; the number of samples of each text.
std::vector<std::size_t> speakIn(const char* callerLocale)
{
    std::vector<std::size_t> lengths;
    if (!std::setlocale(LC_ALL, callerLocale)) {
        ADD_FAILURE() << "no locale " << callerLocale;
        return lengths;
    }
    const std::string locale = processLocale();
    EXPECT_EQ(QTTSInit(validConfiguration), 0);
    EXPECT_EQ(processLocale(), locale) << "after QTTSInit in " << callerLocale;
    for (const SpokenText& text : texts) {
        const Synthesis synthesis = synthesize(text.parameters, text.text);
        EXPECT_EQ(synthesis.audioError, 0) << text.name;
        EXPECT_EQ(processLocale(), locale) << "after speaking " << text.name << " in " << callerLocale;
        lengths.push_back(synthesis.samples.size());
    }
    EXPECT_EQ(QTTSFini(), 0);
    EXPECT_EQ(processLocale(), locale) << "after QTTSFini in " << callerLocale;
    return lengths;
}

// espeak-ng starts once a process, at the first QTTSInit: that one is made in "C".
TEST(CallerLocale, StaysAsTheCallerSetItAndLeavesTheSpeechAsUnderUtf8)
{
    const std::vector<std::size_t> inC = speakIn("C");
    const std::vector<std::size_t> inUtf8 = speakIn("C.UTF-8");
    ASSERT_EQ(inC.size(), std::size(texts));
    ASSERT_EQ(inUtf8.size(), std::size(texts));
    for (std::size_t each = 0; each < std::size(texts); ++each) {
        EXPECT_GT(inUtf8[each], 0u) << texts[each].name;
        EXPECT_NEAR(double(inC[each]), double(inUtf8[each]), 0.02 * double(inUtf8[each])) << texts[each].name;
    }
    std::setlocale(LC_ALL, "C");
}

} // namespace
