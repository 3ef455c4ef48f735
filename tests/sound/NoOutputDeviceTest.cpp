#include "SoundPlayback.h"

#include "ProcessThreads.h"
#include "WaveImages.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using namespace soundtest;

TEST(NoOutputDevice, SoundEndsByItselfInSilence)
{
    const PcmLayout layout;
    const int before = ThreadCount();

    EXPECT_TRUE(platform::PlayAudioBlock(WaveImage(layout, Tone(layout, 600, 200))))
        << "a valid image is taken for playing, whatever the server does";
    // Neither the sound's thread nor a connection that failed is kept.
    EXPECT_TRUE(WaitForThreadCount(before, 20s)) << ThreadCount() << " threads, " << before << " expected";
    platform::StopAllSounds();
}

}

int main(int argc, char** argv)
{
    // A server address where nothing listens, set before the sound system starts.
    const QTemporaryDir nowhere;
    qputenv("PULSE_SERVER", "unix:" + nowhere.filePath("no-server").toLocal8Bit());
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
