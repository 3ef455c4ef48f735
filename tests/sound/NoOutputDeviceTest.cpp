#include "SoundPlayback.h"

#include "WaveImages.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace soundtest;

TEST(NoOutputDevice, PlayAudioBlockStartsNothing)
{
    const PcmLayout layout;

    EXPECT_FALSE(platform::PlayAudioBlock(WaveImage(layout, Tone(layout, 600, 200))));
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
