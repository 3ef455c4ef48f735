#include "SoundPlayback.h"

#include "MonitorRecorder.h"
#include "ProcessThreads.h"
#include "ToneDetector.h"
#include "WaveImages.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;
using namespace soundtest;
using platform::PlayAudioBlock;
using platform::StopAllSounds;

// A heard tone may be a little shorter than its image where its edges fall
// between analysis windows, and longer when a busy machine lets the output run dry.
constexpr double ShorterBy = 0.06;
constexpr double LongerBy = 0.3;

void ExpectLasts(const std::optional<ToneSpan>& tone, double seconds)
{
    ASSERT_TRUE(tone) << "the tone was not heard";
    EXPECT_GE(tone->length(), seconds - ShorterBy) << "the tone was cut short";
    EXPECT_LE(tone->length(), seconds + LongerBy);
}

// Plays into the private server's null sink and listens to its monitor.
class SoundPlayback : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("PULSE_SERVER"))
            GTEST_SKIP() << "PULSE_SERVER is not set: no sound server to play into";
        ASSERT_TRUE(m_recorder.start()) << "nothing could be recorded from the default sink's monitor";
        m_origin = m_recorder.position();
    }

    void TearDown() override { StopAllSounds(); }

    // Where the tone sounds in what was recorded from the given second on.
    std::optional<ToneSpan> heard(double frequency, double fromSecond = 0) const
    {
        const qint64 from = m_origin + qint64(fromSecond * MonitorRecorder::SampleRate);
        return FindTone(m_recorder.samplesFrom(from), MonitorRecorder::SampleRate, frequency);
    }

    // The recording is the clock: what played by then has reached the file too.
    void listenUntil(double seconds) const
    {
        ASSERT_TRUE(m_recorder.waitUntil(m_origin + qint64(seconds * MonitorRecorder::SampleRate)))
            << "the recording stopped";
    }

    double secondsRecorded() const { return double(m_recorder.position() - m_origin) / MonitorRecorder::SampleRate; }

private:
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

TEST_P(SoundPlaybackLayout, SoundsAsLongAsTheHeaderSays)
{
    const PcmLayout& layout = GetParam().layout;

    ASSERT_TRUE(PlayAudioBlock(WaveImage(layout, Tone(layout, 600, 700))));
    listenUntil(1.5);

    ExpectLasts(heard(600), 0.7);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SoundPlaybackLayout,
                         testing::Values(LayoutCase{"Mono16At8000", {1, 8000, 16}},
                                         LayoutCase{"Mono16At16000", {1, 16000, 16}},
                                         LayoutCase{"Stereo16At44100", {2, 44100, 16}},
                                         LayoutCase{"Mono8At11025", {1, 11025, 8}},
                                         LayoutCase{"Stereo32At48000", {2, 48000, 32}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundPlayback, LaterSoundDoesNotCutOffAnEarlierOne)
{
    const PcmLayout layout;

    ASSERT_TRUE(PlayAudioBlock(WaveImage(layout, Tone(layout, 500, 1200))));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(PlayAudioBlock(WaveImage(layout, Tone(layout, 1300, 400))));
    listenUntil(2.0);

    ExpectLasts(heard(500), 1.2);
    ExpectLasts(heard(1300), 0.4);
}

TEST_F(SoundPlayback, StartsNoSoundForEmptyOrInvalidImages)
{
    const PcmLayout layout;
    const QByteArray tone = WaveImage(layout, Tone(layout, 600, 100));
    ASSERT_TRUE(PlayAudioBlock(tone)) << "the output takes a valid image";

    EXPECT_FALSE(PlayAudioBlock(WaveImage(layout, {})));
    EXPECT_FALSE(PlayAudioBlock(WaveImage(layout, QByteArray(1, '\x7f'))));
    EXPECT_FALSE(PlayAudioBlock(tone.first(40)));
    EXPECT_FALSE(PlayAudioBlock(QByteArray(tone).replace(0, 4, "JUNK")));
}

TEST_F(SoundPlayback, FinishedSoundEndsItsThread)
{
    const PcmLayout layout;
    // The first sound also brings up the sound system's own threads.
    ASSERT_TRUE(PlayAudioBlock(WaveImage(layout, Tone(layout, 600, 100))));
    std::this_thread::sleep_for(1s);
    const int idle = ThreadCount();

    ASSERT_TRUE(PlayAudioBlock(WaveImage(layout, Tone(layout, 600, 300))));
    EXPECT_EQ(ThreadCount(), idle + 1);
    EXPECT_TRUE(WaitForThreadCount(idle, 3s)) << ThreadCount() << " threads, " << idle << " expected";
}

TEST_F(SoundPlayback, StopAllSoundsEndsALoopingSound)
{
    const PcmLayout layout;
    StopAllSounds(); // nothing to stop yet

    ASSERT_TRUE(PlayAudioBlock(WaveImage(layout, Tone(layout, 700, 250)), true));
    listenUntil(1.2);
    StopAllSounds();
    const double stoppedBy = secondsRecorded();
    StopAllSounds(); // nothing left to stop
    listenUntil(stoppedBy + 1.0);

    const auto tone = heard(700);
    ASSERT_TRUE(tone) << "the tone was not heard";
    EXPECT_GT(tone->length(), 1.0) << "the 250 ms tone did not repeat";
    // The recording may lag the sound a little, so silence is looked for a while later.
    EXPECT_FALSE(heard(700, stoppedBy + 0.6)) << "the tone went on after StopAllSounds";
}

}

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
