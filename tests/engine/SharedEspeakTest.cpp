// The engine in a program that uses espeak-ng itself. espeak-ng is one per process, so the
// program's set-up and the engine's meet in the same globals: whatever the program did with
// espeak-ng between the engine's sessions, each session speaks its own text whole, in its own
// voice, and runs none of the program's hooks.

#include "EngineTestSupport.h"
#include "StandInSoundDevice.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

constexpr int engineRate = 16000;

// What the engine speaks each time: Chinese, English whose capitals the program has espeak-ng
// spell out, and SSML whose audio element the program's URI handler would take over.
struct EngineText
{
    const char* name;
    std::string parameters;
    std::string_view text;
};

const EngineText engineTexts[] = {
    {"Chinese", "ent=intp65,vcn=xiaoyan,spd=5,vol=5,tte=UTF8,auf=audio/L16;rate=16000", greetingUtf8},
    {"EnglishWithCapitals",
     "ent=intp65_en,vcn=Catherine,spd=5,vol=5,tte=UTF8,auf=audio/L16;rate=16000",
     "Good Morning, Dear Customers Of The Shop"},
    {"SsmlWithAudio",
     "ent=intp65,vcn=xiaoyan,spd=5,vol=5,ttp=ssml,tte=UTF8,auf=audio/L16;rate=16000",
     "<speak><audio src=\"chime.wav\">\xE6\xAC\xA2\xE8\xBF\x8E\xE5\x85\x89\xE4\xB8\xB4</audio></speak>"},
};

// How espeak-ng is left by the program: each differs from the engine in voice, speed and pitch.
struct HostSetUp
{
    const char* name;
    const char* voice;
    int rate;
    int pitch;
    int constantPitch; // Hz; 0 lets the voice's intonation be
    const char* text;
    unsigned int flags = 0;
};

// Its SSML switches the voice again, and leaves it switched.
const HostSetUp germanSpeakingFast{
    "GermanSpeakingFast", "de", 400, 5, 0, "<speak>Guten Tag <voice name=\"en+m3\">good day", espeakSSML};
const HostSetUp englishOnOneNote{"EnglishOnOneNote", "en+f4", 90, 95, 300, "Good morning"};

// The program: it starts espeak-ng as its own, speaks, and leaves espeak-ng as it likes, its
// hooks and its phoneme trace included.
class Host
{
public:
    // Every bit of audio espeak-ng has handed the program since it last spoke.
    static inline std::atomic<std::size_t> samplesHeard = 0;
    // Calls of the program's hooks other than its synthesis callback.
    static inline std::atomic<int> hooksCalled = 0;

    static void startAndSpeak(const HostSetUp& setUp)
    {
        // espeak-ng 1.51 works asynchronously only for the first to start it in a process: a second
        // start makes the locks of its thread anew while the thread waits on them. Retrieval hands
        // the audio over on that thread, after the call has returned.
        const bool first = espeak_ng_GetSampleRate() == 0;
        ASSERT_EQ(espeak_Initialize(first ? AUDIO_OUTPUT_RETRIEVAL : AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0), 22050);
        outputMode = first ? espeak_ng_OUTPUT_MODE(0) : ENOUTPUT_MODE_SYNCHRONOUS;
        speak(setUp);
    }

    // The program sets its output up again each time, as the engine may have set it otherwise.
    static void speak(const HostSetUp& setUp)
    {
        ASSERT_EQ(espeak_ng_InitializeOutput(outputMode, 0, nullptr), ENS_OK) << setUp.name;
        samplesHeard = 0;
        espeak_SetSynthCallback(heard);
        setHooks();
        const long traced = traceWritten();
        hooksCalled = 0;
        ASSERT_EQ(espeak_SetVoiceByName(setUp.voice), EE_OK) << setUp.name;
        espeak_SetParameter(espeakRATE, setUp.rate, 0);
        espeak_SetParameter(espeakPITCH, setUp.pitch, 0);
        espeak_SetParameter(espeakWORDGAP, 20, 0);
        espeak_SetParameter(espeakCAPITALS, 2, 0);
        espeak_ng_SetConstF0(setUp.constantPitch);
        ASSERT_EQ(espeak_Synth(setUp.text,
                               std::strlen(setUp.text) + 1,
                               0,
                               POS_CHARACTER,
                               0,
                               espeakCHARS_UTF8 | setUp.flags,
                               nullptr,
                               nullptr),
                  EE_OK)
            << setUp.name;
        ASSERT_EQ(espeak_Synchronize(), EE_OK) << setUp.name;
        EXPECT_GT(samplesHeard, 0u) << setUp.name << ": the program heard nothing of its own speech";
        EXPECT_GT(hooksCalled, 0) << setUp.name << ": the program's hooks did not run for its own speech";
        EXPECT_GT(traceWritten(), traced) << setUp.name << ": the program's own speech was not traced";
    }

    // espeak-ng plays the text itself, on the sound device, and the program waits until it has.
    static espeak_ERROR play(const char* text)
    {
        const auto playing = espeak_ng_OUTPUT_MODE(ENOUTPUT_MODE_SPEAK_AUDIO | ENOUTPUT_MODE_SYNCHRONOUS);
        EXPECT_EQ(espeak_ng_InitializeOutput(playing, 0, nullptr), ENS_OK);
        EXPECT_EQ(espeak_SetVoiceByName("en"), EE_OK);
        return espeak_Synth(text, std::strlen(text) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    }

    // Bytes that the program's phoneme trace holds.
    static long traceWritten()
    {
        std::fflush(trace);
        return std::ftell(trace);
    }

private:
    static inline espeak_ng_OUTPUT_MODE outputMode = ENOUTPUT_MODE_SYNCHRONOUS;
    static inline std::FILE* trace = std::tmpfile();

    static void setHooks()
    {
        static espeak_ng_OUTPUT_HOOKS outputHooks{
            [](char*, int) { ++hooksCalled; },
            [](short) { ++hooksCalled; },
            [](short) { ++hooksCalled; },
            [](short) { ++hooksCalled; },
        };
        espeak_ng_SetOutputHooks(&outputHooks);
        espeak_SetPhonemeCallback([](const char*) {
            ++hooksCalled;
            return 0;
        });
        // The program plays every audio element itself, so espeak-ng skips its text.
        espeak_SetUriCallback([](int, const char*, const char*) {
            ++hooksCalled;
            return 0;
        });
        espeak_SetPhonemeTrace(espeakPHONEMES_SHOW | espeakPHONEMES_TRACE, trace);
    }

    static int heard(short* samples, int count, espeak_EVENT*)
    {
        if (samples && count > 0)
            samplesHeard += static_cast<std::size_t>(count);
        return 0;
    }
};

// What a session made, in the measures that tell its voice and speed.
struct Speech
{
    std::size_t samples = 0;
    double pitch = 0;
};

// The engine speaks each of its texts; none of the program's hooks may run meanwhile.
std::vector<Speech> engineSpeaks()
{
    Host::hooksCalled = 0;
    const long traced = Host::traceWritten();
    std::vector<Speech> speeches;
    for (const EngineText& text : engineTexts) {
        const Synthesis synthesis = synthesize(text.parameters, text.text);
        EXPECT_EQ(synthesis.beginError, 0) << text.name;
        EXPECT_EQ(synthesis.putError, 0) << text.name;
        EXPECT_EQ(synthesis.audioError, 0) << text.name << ": the synthesis failed";
        EXPECT_GT(rms(synthesis.samples), 100.0) << text.name << ": the synthesis ended without speech";
        speeches.push_back({synthesis.samples.size(), medianPitch(synthesis.samples, engineRate)});
    }
    EXPECT_EQ(Host::hooksCalled, 0) << "the program's hooks ran in the engine's sessions";
    EXPECT_EQ(Host::traceWritten(), traced) << "the engine's sessions wrote to the program's phoneme trace";
    return speeches;
}

// espeak-ng varies its noise from run to run, but neither the length nor the melody of a text.
void expectSameSpeech(const std::vector<Speech>& speeches, const std::vector<Speech>& reference, const char* after)
{
    ASSERT_EQ(speeches.size(), reference.size());
    for (std::size_t each = 0; each < reference.size(); ++each) {
        const char* name = engineTexts[each].name;
        EXPECT_NEAR(
            double(speeches[each].samples), double(reference[each].samples), 0.02 * double(reference[each].samples))
            << name << " after " << after << ": spoken at another speed, in another voice or with other text";
        EXPECT_NEAR(speeches[each].pitch, reference[each].pitch, 0.1 * reference[each].pitch)
            << name << " after " << after << ": another voice";
    }
}

TEST(SharedEspeak, TheEngineSpeaksInItsOwnVoiceWhateverTheProgramDidBeforeAndBetween)
{
    Host::startAndSpeak(germanSpeakingFast);

    ASSERT_EQ(QTTSInit(validConfiguration), 0);
    const std::vector<Speech> first = engineSpeaks();
    Host::speak(englishOnOneNote);
    expectSameSpeech(engineSpeaks(), first, "the program spoke between two sessions");
    ASSERT_EQ(QTTSFini(), 0);

    Host::startAndSpeak(englishOnOneNote);
    ASSERT_EQ(QTTSInit(validConfiguration), 0);
    expectSameSpeech(engineSpeaks(), first, "the program started espeak-ng anew between two engine starts");
    Host::speak(germanSpeakingFast);
    expectSameSpeech(engineSpeaks(), first, "the program spoke with the engine running");
    ASSERT_EQ(QTTSFini(), 0);
}

TEST(SharedEspeak, TheEngineSpeaksInItsOwnVoiceAfterTheProgramStartsEspeakNgItself)
{
    ASSERT_EQ(QTTSInit(validConfiguration), 0);
    const std::vector<Speech> first = engineSpeaks();

    Host::startAndSpeak(germanSpeakingFast);
    expectSameSpeech(engineSpeaks(), first, "the program started espeak-ng while the engine ran");
    ASSERT_EQ(QTTSFini(), 0);

    Host::startAndSpeak(englishOnOneNote);
    ASSERT_EQ(QTTSInit(validConfiguration), 0);
    expectSameSpeech(engineSpeaks(), first, "the program started espeak-ng after the engine shut down");
    // The program may go on using espeak-ng after the engine.
    Host::speak(germanSpeakingFast);
    ASSERT_EQ(QTTSFini(), 0);
    Host::speak(englishOnOneNote);
}

// espeak-ng 1.51 cannot open its sound device again once the engine has switched its output
// away: the rest of the program's text then stays queued in espeak-ng, unspoken.
TEST(SharedEspeak, TheEngineSpeaksOnlyItsOwnTextAfterTheProgramsSoundFailed)
{
    const char* announcement
        = "Attention please: the shop closes in ten minutes, so bring your purchases to the tills.";
    ASSERT_EQ(QTTSInit(validConfiguration), 0);
    const std::vector<Speech> first = engineSpeaks();

    const std::size_t playedBefore = standinsound::bytesPlayed();
    EXPECT_EQ(Host::play(announcement), EE_OK);
    EXPECT_GT(standinsound::bytesPlayed(), playedBefore) << "the program's text was not played";
    expectSameSpeech(engineSpeaks(), first, "the program played a text");

    ASSERT_NE(Host::play(announcement), EE_OK) << "espeak-ng played the text again: nothing was left queued";
    expectSameSpeech(engineSpeaks(), first, "the program's sound failed");
    ASSERT_EQ(QTTSFini(), 0);
}

} // namespace
