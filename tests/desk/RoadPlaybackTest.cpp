// What the start button plays, heard on the monitor of the sound server's null sink.

#include "DeskFixture.h"

#include "EngineApi.h"

#include "SoundPlayback.h"

#include "MonitorRecorder.h"
#include "ToneDetector.h"
#include "WaveImages.h"

using namespace soundtest;

namespace {

class RoadPlayback : public DeskTest
{
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("PULSE_SERVER"))
            GTEST_SKIP() << "PULSE_SERVER is not set: no sound server to play into";
        DeskTest::SetUp();
        ASSERT_TRUE(recorder.start()) << "nothing could be recorded from the default sink's monitor";
        origin = recorder.position();
    }

    void TearDown() override
    {
        platform::StopAllSounds();
        DeskTest::TearDown();
    }

    // Waits until the recording holds that many seconds from the origin on.
    bool listenUntil(double seconds) const
    {
        return recorder.waitUntil(origin + qint64(seconds * MonitorRecorder::SampleRate));
    }

    std::optional<ToneSpan> heard(double frequency) const
    {
        return FindTone(recorder.samplesFrom(origin), MonitorRecorder::SampleRate, frequency);
    }

    MonitorRecorder recorder;
    qint64 origin = 0;
};

}

TEST_F(RoadPlayback, StartButtonPlaysTheSynthesisOnceAndThenFallsSilent)
{
    // The desk declares the engine's audio as 16-bit mono at 16 kHz by default.
    const PcmLayout layout{1, 16000, 16};
    const QByteArray tone = Tone(layout, 600, 500);
    Script().chunks = {{.bytes = tone.toStdString(), .status = SynthesisStatusDataEnded}};
    form().按钮_开始合成->click();
    ASSERT_TRUE(listenUntil(1.0)) << "the recording stopped";

    const std::optional<ToneSpan> first = heard(600);
    ASSERT_TRUE(first) << "the synthesis was not heard";
    // A sound that loops or repeats would still be heard a second after the image's end.
    ASSERT_TRUE(listenUntil(first->end + 1.0)) << "the recording stopped";
    const std::optional<ToneSpan> whole = heard(600);
    ASSERT_TRUE(whole);
    // Edges that fall between analysis windows shorten it a little, a busy machine may stretch it.
    EXPECT_GE(whole->length(), 0.5 - 0.06);
    EXPECT_LE(whole->length(), 0.5 + 0.3);
}
