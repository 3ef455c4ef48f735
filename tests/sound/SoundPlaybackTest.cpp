#include "SoundPlayback.h"

#include "MonitorRecorder.h"
#include "ProcessThreads.h"
#include "ToneDetector.h"
#include "Waiting.h"
#include "WaveImages.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using namespace soundtest;
using platform::PlayAudioBlock;
using platform::StopAllSounds;

// A heard tone may be a little shorter than its image where its edges fall between analysis windows.
constexpr double ShorterBy = 0.06;
// A tone that sounds this much of itself at its own pitch is that tone, not one shifted or noise.
constexpr double PurePitch = 0.8;

// How many streams this process plays on the sound server, as pactl lists them.
int PlayingStreams()
{
    QProcess pactl;
    pactl.start("pactl", {"list", "sink-inputs"});
    if (!pactl.waitForFinished(10000))
        return -1;
    const QByteArray ours
        = "application.process.id = \"" + QByteArray::number(QCoreApplication::applicationPid()) + '"';
    return int(pactl.readAllStandardOutput().count(ours));
}

// Plays into the private server's null sink and listens to its monitor, with as many channels as it is asked.
class SoundPlayback : public testing::Test
{
protected:
    explicit SoundPlayback(int recordedChannels = 1)
        : m_recorder(recordedChannels)
    { }

    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("PULSE_SERVER"))
            GTEST_SKIP() << "PULSE_SERVER is not set: no sound server to play into";
        ASSERT_TRUE(m_recorder.start()) << "nothing could be recorded from the default sink's monitor";
        m_origin = m_recorder.position();
    }

    void TearDown() override { StopAllSounds(); }

    // The tone once it has been heard for that long.
    std::optional<ToneSpan> heard(double frequency, double lastingSeconds = 0) const
    {
        return m_recorder.waitForTone(m_origin, frequency, lastingSeconds);
    }

    // The whole tone, once it has fallen silent.
    std::optional<ToneSpan> heardToTheEnd(double frequency) const
    {
        return m_recorder.waitForToneToEnd(m_origin, frequency);
    }

    double purity(double frequency, ToneSpan tone) const
    {
        return TonePurity(m_recorder.samplesFrom(m_origin), MonitorRecorder::SampleRate, frequency, tone);
    }

    MonitorRecorder m_recorder;
    qint64 m_origin = 0;
};

struct LayoutCase
{
    const char* name;
    PcmLayout layout;
};

class SoundPlaybackLayout : public SoundPlayback, public testing::WithParamInterface<LayoutCase>
{ };

TEST_P(SoundPlaybackLayout, SoundsOnceAtThePitchTheHeaderSays)
{
    const PcmLayout& layout = GetParam().layout;

    ASSERT_TRUE(PlayAudioBlock(WaveImage(layout, Tone(layout, 600, 700))));

    const std::optional<ToneSpan> tone = heardToTheEnd(600);
    ASSERT_TRUE(tone) << "the tone was not heard, or did not end";
    // Played at another rate or channel count it would sound at another pitch; with another sample size, as noise.
    EXPECT_GT(purity(600, *tone), PurePitch);
    EXPECT_GE(tone->length(), 0.7 - ShorterBy) << "the tone was cut short";
    EXPECT_LT(tone->length(), 2 * 0.7) << "the tone sounded twice";
}

INSTANTIATE_TEST_SUITE_P(Layouts, SoundPlaybackLayout,
                         testing::Values(LayoutCase{"Mono16At8000", {1, 8000, 16}},
                                         LayoutCase{"Mono16At16000", {1, 16000, 16}},
                                         LayoutCase{"Stereo16At44100", {2, 44100, 16}},
                                         LayoutCase{"Mono8At11025", {1, 11025, 8}},
                                         LayoutCase{"Stereo32At48000", {2, 48000, 32}}),
                         [](const auto& info) { return std::string(info.param.name); });

// One channel of a clip of more channels than the null sink's two, and the sink's sides it is heard on.
struct SideCase
{
    const char* name;
    quint16 channels;
    int toneChannel;
    bool onTheLeft;
    bool onTheRight;
};

// Records the null sink's left and right apart.
class SoundPlaybackSides : public SoundPlayback, public testing::WithParamInterface<SideCase>
{
protected:
    static constexpr int Left = 0;
    static constexpr int Right = 1;

    SoundPlaybackSides()
        : SoundPlayback(2)
    { }

    bool heardOn(int side) const
    {
        return FindTone(m_recorder.samplesFrom(m_origin, side), MonitorRecorder::SampleRate, 600).has_value();
    }
};

TEST_P(SoundPlaybackSides, ChannelIsHeardWhereWavFilesPlaceIt)
{
    const SideCase& side = GetParam();
    const PcmLayout layout{side.channels, 8000, 16};

    ASSERT_TRUE(PlayAudioBlock(WaveImage(layout, ToneInChannel(layout, side.toneChannel, 600, 700))));

    // Both sides are recorded together, so once the tone has ended on one it has on the other.
    ASSERT_TRUE(m_recorder.waitForToneToEnd(m_origin, 600, 1.0, 30s, side.onTheRight ? Right : Left))
        << "the tone was not heard where expected, or did not end";
    EXPECT_EQ(heardOn(Left), side.onTheLeft);
    EXPECT_EQ(heardOn(Right), side.onTheRight);
}

// WAV files order channels front left, front right, front centre, bass, back left,
// back right; other orders put another place at channel 1 of four or 2 of six.
INSTANTIATE_TEST_SUITE_P(Channels, SoundPlaybackSides,
                         testing::Values(SideCase{"FrontRightOfFour", 4, 1, false, true},
                                         SideCase{"FrontCentreOfSix", 6, 2, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundPlayback, LaterSoundDoesNotCutOffAnEarlierOne)
{
    const PcmLayout layout;

    ASSERT_TRUE(PlayAudioBlock(WaveImage(layout, Tone(layout, 500, 2500))));
    ASSERT_TRUE(heard(500)) << "the first tone was not heard";
    ASSERT_TRUE(PlayAudioBlock(WaveImage(layout, Tone(layout, 1300, 400))));

    const std::optional<ToneSpan> first = heardToTheEnd(500);
    const std::optional<ToneSpan> second = heardToTheEnd(1300);
    ASSERT_TRUE(first && second) << "a tone was not heard, or did not end";
    EXPECT_LT(second->start, first->end) << "the second tone did not come while the first sounded";
    EXPECT_GE(first->length(), 2.5 - ShorterBy) << "the first tone was cut short";
    EXPECT_GE(second->length(), 0.4 - ShorterBy) << "the second tone was cut short";
}

TEST_F(SoundPlayback, StartsNoSoundForEmptyOrInvalidImages)
{
    const PcmLayout layout;
    const QByteArray tone = WaveImage(layout, Tone(layout, 600, 100));
    ASSERT_TRUE(PlayAudioBlock(tone)) << "a valid image is taken";

    EXPECT_FALSE(PlayAudioBlock(WaveImage(layout, {})));
    EXPECT_FALSE(PlayAudioBlock(WaveImage(layout, QByteArray(1, '\x7f'))));
    EXPECT_FALSE(PlayAudioBlock(tone.first(40)));
    EXPECT_FALSE(PlayAudioBlock(QByteArray(tone).replace(0, 4, "JUNK")));
}

TEST_F(SoundPlayback, FinishedSoundEndsItsThreadAndTheNextOneKeepsTheConnection)
{
    const PcmLayout layout;
    const int idle = ThreadCount();

    ASSERT_TRUE(PlayAudioBlock(WaveImage(layout, Tone(layout, 600, 100))));
    ASSERT_TRUE(heardToTheEnd(600)) << "the first tone was not heard";
    // The sound's thread is gone; the connection's own stays for the sounds to come.
    ASSERT_TRUE(WaitForThreadCount(idle + 1, 20s)) << ThreadCount() << " threads, " << idle + 1 << " expected";

    ASSERT_TRUE(PlayAudioBlock(WaveImage(layout, Tone(layout, 900, 300))));
    EXPECT_EQ(ThreadCount(), idle + 2) << "the connection's thread did not stay";
    ASSERT_TRUE(heardToTheEnd(900)) << "the second tone was not heard";
    EXPECT_TRUE(WaitForThreadCount(idle + 1, 20s)) << ThreadCount() << " threads, " << idle + 1 << " expected";
}

TEST_F(SoundPlayback, MoreOverlappingSoundsThanCoresAllPlayAtOnce)
{
    const PcmLayout layout;
    const QByteArray image = WaveImage(layout, Tone(layout, 600, 250));
    const int sounds = QThread::idealThreadCount() + 4;

    // Looping, no sound ends to give its thread to one that waits for a thread.
    for (int each = 0; each < sounds; ++each)
        ASSERT_TRUE(PlayAudioBlock(image, true));

    EXPECT_TRUE(WaitUntil([sounds] { return PlayingStreams() == sounds; }, 30s))
        << PlayingStreams() << " of " << sounds << " sounds play at once";
}

TEST_F(SoundPlayback, StopAllSoundsEndsALoopingSound)
{
    const PcmLayout layout;
    StopAllSounds(); // nothing to stop yet

    ASSERT_TRUE(PlayAudioBlock(WaveImage(layout, Tone(layout, 700, 250)), true));
    ASSERT_TRUE(heard(700, 1.0)) << "the 250 ms tone did not repeat for a second";
    StopAllSounds();
    StopAllSounds(); // nothing left to stop

    EXPECT_TRUE(heardToTheEnd(700)) << "the tone went on after StopAllSounds";
}

}

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
