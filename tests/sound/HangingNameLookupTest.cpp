// Sounds played at a sound server named by a host whose name lookup never ends:
// the exit does not wait for the lookup, whether libpulse is still looking the
// name up or is stuck letting go of the lookup that it gave up.

#include "SoundPlayback.h"

#include "BlockedNameLookup.h"
#include "ProcessThreads.h"
#include "WaveImages.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;
using namespace soundtest;

// Far longer than any stop needs, so that only a stop that waits for the lookup misses it.
constexpr auto Deadline = 60s;

struct MomentCase
{
    const char* name;
    // Waits until the connection is at that moment of its lookup.
    bool (*reached)(std::chrono::milliseconds timeout);
};

class HangingNameLookup : public testing::TestWithParam<MomentCase>
{
protected:
    void SetUp() override { BlockLookups(); }
    // Whatever still waits on the lookup can end, and the process with it.
    void TearDown() override { ReleaseLookups(); }
};

TEST_P(HangingNameLookup, StopAllSoundsReturnsWhileTheLookupHangs)
{
    const PcmLayout layout;
    const int before = ThreadCount();
    ASSERT_TRUE(platform::PlayAudioBlock(WaveImage(layout, Tone(layout, 600, 200))));
    ASSERT_TRUE(WaitForHeldLookup(Deadline)) << "the sound did not look up the server's name";
    ASSERT_TRUE(GetParam().reached(Deadline)) << "the connection did not reach that moment of its lookup";

    std::promise<void> stopped;
    int whileHeldUp = 0;
    int afterSecondStop = 0;
    std::thread stopper([&] {
        platform::StopAllSounds();
        // With the first stop still held up, a second one begins none beside it, which would be
        // held up too: a thread that ends meanwhile can only make the count smaller.
        whileHeldUp = ThreadCount();
        platform::StopAllSounds();
        afterSecondStop = ThreadCount();
        stopped.set_value();
    });
    const bool returned = stopped.get_future().wait_for(Deadline) == std::future_status::ready;
    ReleaseLookups();
    stopper.join();

    EXPECT_TRUE(returned) << "StopAllSounds waited for the name lookup";
    EXPECT_LE(afterSecondStop, whileHeldUp) << "a second stop began while the first was held up";
    // Once the lookup ends, whatever the sound started ends too.
    EXPECT_TRUE(WaitForThreadCount(before, Deadline)) << ThreadCount() << " threads, " << before << " expected";
}

// libpulse gives up a connection after 5 s of its own, and then waits for the held lookup as it lets go of it.
INSTANTIATE_TEST_SUITE_P(Moments, HangingNameLookup,
                         testing::Values(MomentCase{"WhileLookingUp", [](std::chrono::milliseconds) { return true; }},
                                         MomentCase{"WhileGivingUpTheLookup", WaitForResolverLetGo}),
                         [](const auto& info) { return std::string(info.param.name); });

}

int main(int argc, char** argv)
{
    // Set before anything connects to a sound server.
    qputenv("PULSE_SERVER", QByteArray("tcp:") + BlockedHostName + ":4713");
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
