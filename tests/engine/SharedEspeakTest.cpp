// The engine in a program that uses espeak-ng itself. espeak-ng is one per process, so the
// program's set-up and the engine's meet in the same globals: whatever the program did with
// espeak-ng between the engine's sessions, each session speaks its text whole, in its own voice.

#include "EngineTestSupport.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

// The engine's Mandarin voice "xiaoyan", at the desk's speed, read as UTF-8.
const std::string engineParameters = "ent=intp65,vcn=xiaoyan,spd=5,vol=5,tte=UTF8,auf=audio/L16;rate=16000";
constexpr int engineRate = 16000;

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

// The program: it starts espeak-ng as its own, speaks, and leaves espeak-ng as it likes.
class Host
{
public:
    // Every bit of audio espeak-ng has handed the program since it last spoke.
    static inline std::atomic<std::size_t> samplesHeard = 0;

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
    }

private:
    static inline espeak_ng_OUTPUT_MODE outputMode = ENOUTPUT_MODE_SYNCHRONOUS;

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

Speech engineSpeaks()
{
    const Synthesis synthesis = synthesize(engineParameters, greetingUtf8);
    EXPECT_EQ(synthesis.beginError, 0);
    EXPECT_EQ(synthesis.putError, 0);
    EXPECT_EQ(synthesis.audioError, 0) << "the synthesis failed";
    EXPECT_GT(rms(synthesis.samples), 100.0) << "the synthesis ended without speech";
    return {synthesis.samples.size(), medianPitch(synthesis.samples, engineRate)};
}

// espeak-ng varies its noise from run to run, but neither the length nor the melody of a text.
void expectSameSpeech(const Speech& speech, const Speech& reference, const char* after)
{
    EXPECT_NEAR(double(speech.samples), double(reference.samples), 0.02 * double(reference.samples))
        << "after " << after << ": spoken at another speed or in another voice";
    EXPECT_NEAR(speech.pitch, reference.pitch, 0.1 * reference.pitch) << "after " << after << ": another voice";
}

TEST(SharedEspeak, TheEngineSpeaksInItsOwnVoiceWhateverTheProgramDidBeforeAndBetween)
{
    Host::startAndSpeak(germanSpeakingFast);

    ASSERT_EQ(QTTSInit(validConfiguration), 0);
    const Speech first = engineSpeaks();
    ASSERT_GT(first.pitch, 0.0);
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
    const Speech first = engineSpeaks();
    ASSERT_GT(first.pitch, 0.0);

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

} // namespace

int main(int argc, char** argv)
{
    // espeak-ng looks for an audio device whenever the program starts it; none is to be found here.
    setenv("PULSE_SERVER", "unix:/nonexistent/rufalen-no-sound-server", 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
