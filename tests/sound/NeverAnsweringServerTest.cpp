// Sounds played at a sound server address that takes the connection and never
// answers: the caller is not held up, and the exit ends every sound at once.

#include "SoundPlayback.h"

#include "NeverAnsweringServer.h"
#include "ProcessThreads.h"
#include "WaveImages.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using namespace soundtest;

testsupport::NeverAnsweringServer* server = nullptr;

TEST(NeverAnsweringServer, NeitherPlayingNorStoppingWaitsForTheServer)
{
    const PcmLayout layout;
    const QByteArray image = WaveImage(layout, Tone(layout, 600, 200));
    const int before = ThreadCount();

    ASSERT_TRUE(platform::PlayAudioBlock(image));
    ASSERT_TRUE(platform::PlayAudioBlock(image));
    // Only libpulse's own timeout, long after, would close the connection.
    EXPECT_EQ(server->connectionsClosedByClient(), 0) << "PlayAudioBlock waited until the server was given up";

    // Both sounds wait on the server, and nothing but the stop can end their waits before the deadline.
    ASSERT_TRUE(WaitForOtherThreadsAsleep(10s)) << "the sounds did not settle";
    const auto stopping = std::chrono::steady_clock::now();
    platform::StopAllSounds();
    // Far short of the 10 s the server is given to answer, even on a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, 5s) << "StopAllSounds waited for the server";
    EXPECT_TRUE(WaitForThreadCount(before, 10s)) << ThreadCount() << " threads, " << before << " expected";
}

}

int main(int argc, char** argv)
{
    // Set before anything connects to a sound server.
    testsupport::NeverAnsweringServer neverAnswering;
    if (!neverAnswering.serveThisProcess())
        return 1;
    server = &neverAnswering;
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
