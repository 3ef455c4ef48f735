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

    // A sound that loops or repeats would not fall silent.
    const std::optional<ToneSpan> heard = recorder.waitForToneToEnd(origin, 600);
    ASSERT_TRUE(heard) << "the synthesis was not heard, or did not end";
    // At another rate it would sound at another pitch.
    EXPECT_GT(TonePurity(recorder.samplesFrom(origin), MonitorRecorder::SampleRate, 600, *heard), 0.8);
    // Edges that fall between analysis windows shorten it a little.
    EXPECT_GE(heard->length(), 0.5 - 0.06) << "the synthesis was cut short";
    EXPECT_LT(heard->length(), 2 * 0.5) << "the synthesis sounded twice";
}
