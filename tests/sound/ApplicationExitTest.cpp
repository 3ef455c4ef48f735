#include "SoundPlayback.h"

#include "ProcessThreads.h"
#include "WaveImages.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <thread>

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
    int idle = 0;
    {
        int argc = 1;
        char name[] = "sound_exit_test";
        char* argv[] = {name, nullptr};
        QCoreApplication application(argc, argv);
        // The first sound also brings up the sound system's own threads.
        ASSERT_TRUE(PlayAudioBlock(WaveImage(layout, Tone(layout, 600, 100))));
        std::this_thread::sleep_for(1s);
        idle = ThreadCount();

        ASSERT_TRUE(PlayAudioBlock(WaveImage(layout, Tone(layout, 600, 250)), true));
        ASSERT_EQ(ThreadCount(), idle + 1);
    }
    // Neither the sound's thread nor the one that talks to the sound server outlives
    // the application; an ended thread may still be leaving the system for a moment.
    EXPECT_TRUE(WaitForThreadCount(before, 500ms)) << ThreadCount() << " threads, " << before << " expected";
}

}
