#include "SoundPlayback.h"

#include "MonitorRecorder.h"
#include "ProcessThreads.h"
#include "WaveImages.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using namespace soundtest;
using platform::PlayAudioBlock;

TEST(ApplicationExit, EndsEverySoundStillPlaying)
{
    if (!qEnvironmentVariableIsSet("PULSE_SERVER"))
        GTEST_SKIP() << "PULSE_SERVER is not set: no sound server to play into";
    const PcmLayout layout;
    const int before = ThreadCount();
    {
        int argc = 1;
        char name[] = "sound_exit_test";
        char* argv[] = {name, nullptr};
        QCoreApplication application(argc, argv);
        MonitorRecorder recorder;
        ASSERT_TRUE(recorder.start()) << "nothing could be recorded from the default sink's monitor";
        const int idle = ThreadCount();
        // The first sound also brings up the connection's thread, which stays once the sound's has ended.
        ASSERT_TRUE(PlayAudioBlock(WaveImage(layout, Tone(layout, 600, 100))));
        ASSERT_TRUE(recorder.waitForToneToEnd(0, 600)) << "the first sound was not heard";
        ASSERT_TRUE(WaitForThreadCount(idle + 1, 20s)) << ThreadCount() << " threads, " << idle + 1 << " expected";

        ASSERT_TRUE(PlayAudioBlock(WaveImage(layout, Tone(layout, 600, 250)), true));
        ASSERT_EQ(ThreadCount(), idle + 2);
    }
    // Neither the sound's thread nor the one that talks to the sound server outlives
    // the application; an ended thread may still be leaving the system for a moment.
    EXPECT_TRUE(WaitForThreadCount(before, 10s)) << ThreadCount() << " threads, " << before << " expected";
}

}
