// What each setting does to the audio: voice, sample rate, speed, volume, background sound, SSML.

#include "EngineTestSupport.h"

namespace {

using Audio = RunningEngine;

// Used for the English voices in place of greetingUtf8.
constexpr std::string_view englishText = "Attention please, everything must go today.";

// Duration from the sample count, so 32000 samples at 16000 Hz are 2.0 seconds.
double secondsOf(const Synthesis& synthesis, int sampleRate)
{
    return double(synthesis.samples.size()) / sampleRate;
}

// Every greeting run declares UTF-8 text, and the caller's settings follow after the comma.
Synthesis synthesizeGreeting(const std::string& parameters)
{
    return synthesize("tte=UTF8," + parameters, greetingUtf8);
}

// Chooses which pitch range the voice test expects.
enum class VoiceKind { Female, Male, Child };

struct VoiceCase
{
    const char* engine;
    const char* voice;
    VoiceKind kind;
};

class EveryVoice : public RunningEngine, public ::testing::WithParamInterface<VoiceCase>
{ };

TEST_P(EveryVoice, SpeaksAudiblyUnclippedAndAtItsPitch)
{
    const auto& [engine, voice, kind] = GetParam();
    // The intp65_en voices and viterry get the English text, every other voice the greeting.
    const bool english = std::string_view(engine) == "intp65_en" || std::string_view(voice) == "viterry";
    // Volume 10, the loudest, so the peak check meets clipping at its worst.
    const std::string parameters = std::string("tte=UTF8,vol=10,ent=") + engine + ",vcn=" + voice;
    const Synthesis synthesis = synthesize(parameters, english ? englishText : greetingUtf8);
    ASSERT_EQ(synthesis.audioError, 0);

    EXPECT_GT(rms(synthesis.samples), 1000.0);
    EXPECT_LT(peak(synthesis.samples), 32767) << "the loudest volume does not clip";
    // Male below 140 Hz, female 150 to 260 Hz, child above 260 Hz; a pitch between 140 and 150
    // fails both adult ranges.
    const double pitch = medianPitch(synthesis.samples, 16000);
    switch (kind) {
    case VoiceKind::Male:
        EXPECT_LT(pitch, 140.0);
        break;
    case VoiceKind::Female:
        EXPECT_GT(pitch, 150.0);
        EXPECT_LT(pitch, 260.0);
        break;
    case VoiceKind::Child:
        EXPECT_GT(pitch, 260.0);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Voices, EveryVoice,
    ::testing::Values(VoiceCase{"intp65", "xiaoyan", VoiceKind::Female}, VoiceCase{"intp65", "xiaoyu", VoiceKind::Male},
                      VoiceCase{"intp65_en", "Catherine", VoiceKind::Female},
                      VoiceCase{"intp65_en", "henry", VoiceKind::Male}, VoiceCase{"vivi21", "vixm", VoiceKind::Female},
                      VoiceCase{"vivi21", "vixl", VoiceKind::Female}, VoiceCase{"vivi21", "vixr", VoiceKind::Female},
                      VoiceCase{"vivi21", "vixyun", VoiceKind::Female}, VoiceCase{"vivi21", "vixk", VoiceKind::Male},
                      VoiceCase{"vivi21", "vixqiang", VoiceKind::Male},
                      VoiceCase{"vivi21", "vixying", VoiceKind::Female}, VoiceCase{"vivi21", "vixq", VoiceKind::Female},
                      VoiceCase{"vivi21", "vixf", VoiceKind::Male}, VoiceCase{"vivi21", "vinn", VoiceKind::Child},
                      VoiceCase{"vivi21", "vixjia", VoiceKind::Female}, VoiceCase{"vivi21", "vitch", VoiceKind::Female},
                      VoiceCase{"vivi21", "vils", VoiceKind::Male}, VoiceCase{"vivi21", "viterry", VoiceKind::Female},
                      VoiceCase{"vivi21", "viyping", VoiceKind::Female}),
    [](const auto& info) { return std::string(info.param.voice); });

TEST_F(Audio, EightThousandHertzGivesHalfTheSamplesOfSixteenThousand)
{
    const Synthesis narrow = synthesizeGreeting("auf=audio/L16;rate=8000");
    const Synthesis wide = synthesizeGreeting("auf=audio/L16;rate=16000");
    // More than a second of audio at 16000 Hz, so the ratio below rests on a run long enough to
    // measure.
    ASSERT_GT(wide.samples.size(), 16000u);
    // espeak-ng varies its timing a little from one run to the next.
    EXPECT_NEAR(double(narrow.samples.size()) / wide.samples.size(), 0.5, 0.01);
    EXPECT_NEAR(secondsOf(narrow, 8000), secondsOf(wide, 16000), 0.01);
}

TEST_F(Audio, SpeedShortensTheSpeech)
{
    const double slowest = secondsOf(synthesizeGreeting("spd=0"), 16000);
    const double normal = secondsOf(synthesizeGreeting("spd=5"), 16000);
    const double fastest = secondsOf(synthesizeGreeting("spd=10"), 16000);
    // The slowest speed must last over 1.4 times as long as normal, and normal over 1.2 times as
    // long as the fastest.
    EXPECT_GT(slowest, normal * 1.4);
    EXPECT_GT(normal, fastest * 1.2);
}

TEST_F(Audio, VolumeRaisesLoudnessInEvenSteps)
{
    const double quietest = rms(synthesizeGreeting("vol=0").samples);
    const double middle = rms(synthesizeGreeting("vol=5").samples);
    const double loudest = rms(synthesizeGreeting("vol=10").samples);
    ASSERT_GT(quietest, 50.0) << "the lowest volume is quiet, not silent";
    EXPECT_GT(middle, quietest * 2);
    // The two ratios must agree within 10 percent, so each step of five multiplies loudness by
    // about the same factor.
    EXPECT_NEAR(loudest / middle, middle / quietest, 0.1 * middle / quietest);
}

TEST_F(Audio, BackgroundSoundFillsThePausesQuietly)
{
    const Synthesis plain = synthesizeGreeting("bgs=0");
    const Synthesis withBackground = synthesizeGreeting("bgs=1");
    // 800 samples at 16000 Hz are 50 ms.
    const std::size_t fiftyMilliseconds = 800;
    // Without background the quietest 50 ms stretch is near silence, an RMS under 5.
    EXPECT_LT(quietestRms(plain.samples, fiftyMilliseconds), 5.0);
    const double background = quietestRms(withBackground.samples, fiftyMilliseconds);
    EXPECT_GT(background, 20.0) << "steady sound where the speech pauses";
    EXPECT_LT(background, 0.1 * rms(plain.samples)) << "and well under the speech";
}

TEST_F(Audio, SsmlMarkupIsObeyedNotSpoken)
{
    const std::string_view withBreak = "<speak>hello <break time=\"1500ms\"/> hello</speak>";
    const std::string_view withoutBreak = "<speak>hello hello</speak>";
    const double ssmlBreak = secondsOf(synthesize("ent=intp65_en,ttp=ssml", withBreak), 16000);
    const double ssmlPlain = secondsOf(synthesize("ent=intp65_en,ttp=ssml", withoutBreak), 16000);
    // With ttp=text the same markup is read as text, so the tags add spoken time.
    const double readAsText = secondsOf(synthesize("ent=intp65_en,ttp=text", withoutBreak), 16000);
    // The 1500 ms break should add about 1.5 seconds, give or take 0.3.
    EXPECT_NEAR(ssmlBreak - ssmlPlain, 1.5, 0.3);
    EXPECT_GT(readAsText, ssmlPlain + 0.5) << "as plain text the tags are read out";
}

} // namespace
