// Sounds played into a private sound server of the test's own that dies and
// comes back, or hangs in the middle of a sound.

#include "SoundPlayback.h"

#include "MonitorRecorder.h"
#include "PrivateSoundServer.h"
#include "ProcessThreads.h"
#include "WaveImages.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using namespace soundtest;
using platform::PlayAudioBlock;
using platform::StopAllSounds;

class ServerTrouble : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start()) << "the private sound server did not start";
        server.useInThisProcess();
    }

    void TearDown() override { StopAllSounds(); }

    const PcmLayout layout;
    PrivateSoundServer server;
};

TEST_F(ServerTrouble, ServerStartedAgainAfterDyingPlaysTheNextSound)
{
    {
        MonitorRecorder recorder;
        ASSERT_TRUE(recorder.start()) << "nothing could be recorded from the server";
        ASSERT_TRUE(PlayAudioBlock(WaveImage(layout, Tone(layout, 600, 300))));
        ASSERT_TRUE(recorder.waitForToneToEnd(0, 600)) << "the sound before the server died was not heard";
    }
    server.kill();
    ASSERT_TRUE(server.start()) << "the private sound server did not start again";

    MonitorRecorder recorder;
    ASSERT_TRUE(recorder.start()) << "nothing could be recorded from the server";
    ASSERT_TRUE(PlayAudioBlock(WaveImage(layout, Tone(layout, 900, 300))));
    EXPECT_TRUE(recorder.waitForTone(0, 900)) << "the sound after the server came back was not heard";
}

TEST_F(ServerTrouble, ServerThatHangsMidSoundLetsTheSoundEnd)
{
    MonitorRecorder recorder;
    ASSERT_TRUE(recorder.start()) << "nothing could be recorded from the server";
    const int idle = ThreadCount();
    // Longer than the server holds at once, so the sound is still being fed when the server hangs.
    ASSERT_TRUE(PlayAudioBlock(WaveImage(layout, Tone(layout, 600, 5000))));
    ASSERT_TRUE(recorder.waitForTone(0, 600)) << "the sound was not heard";

    server.pause();
    // Within its length and a grace; the connection's thread stays.
    EXPECT_TRUE(WaitForThreadCount(idle + 1, 30s)) << ThreadCount() << " threads, " << idle + 1 << " expected";

    // A sound that waits on the hung server is ended by StopAllSounds.
    ASSERT_TRUE(PlayAudioBlock(WaveImage(layout, Tone(layout, 600, 300))));
    ASSERT_TRUE(WaitForOtherThreadsAsleep(10s)) << "the sound did not settle";
    StopAllSounds();
    EXPECT_TRUE(WaitForThreadCount(idle, 10s)) << ThreadCount() << " threads, " << idle << " expected";
    server.resume();
}

}

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
