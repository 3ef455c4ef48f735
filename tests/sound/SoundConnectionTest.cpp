// The connection to the sound server on its own: how long its waits last, and
// what it tells of the server, against servers that fail, hang or lack a sink.

#include "SoundConnection.h"

#include "NeverAnsweringServer.h"
#include "PrivateSoundServer.h"
#include "ProcessThreads.h"
#include "Waiting.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;
using namespace soundtest;
using platform::SoundClock;
using platform::SoundConnection;
using Outcome = SoundConnection::Outcome;

// Far enough that a wait which ends only at its deadline is told from one that ends at the event.
constexpr auto FarDeadline = 60s;

// A stop flag that is never set, so the wait ends only through the server, a failure or the
// deadline.
const std::atomic<bool> NoStop = false;

}

namespace platform {

// Lets gtest print an Outcome by name in failure messages; the enum's value indexes the array, so
// the names keep the order of Outcome's enumerators.
void PrintTo(SoundConnection::Outcome outcome, std::ostream* out)
{
    static const char* const names[] = {"Done", "Failed", "TimedOut", "Stopped"};
    *out << names[int(outcome)];
}

}

namespace {

// The name becomes the instance's test name through the lambda given to the suite; the address
// goes into PULSE_SERVER.
struct UnreachableCase
{
    const char* name;
    const char* address;
};

class UnreachableServer : public testing::TestWithParam<UnreachableCase>
{ };

// With a deadline of a minute, Failed rather than TimedOut shows that the wait ended on the
// refusal or the missing socket.
TEST_P(UnreachableServer, FailsWithoutWaitingForTheDeadline)
{
    qputenv("PULSE_SERVER", GetParam().address);
    // Opening gives a connection even for an address that nothing answers at; the failure shows
    // only in waitForServer.
    const std::shared_ptr<SoundConnection> connection = SoundConnection::Open(FarDeadline);
    ASSERT_TRUE(connection);

    EXPECT_EQ(connection->waitForServer(NoStop), Outcome::Failed);
    EXPECT_TRUE(connection->isBroken());
}

INSTANTIATE_TEST_SUITE_P(Addresses, UnreachableServer,
                         testing::Values(UnreachableCase{"RefusedPort", "tcp:localhost:1"},
                                         UnreachableCase{"NoSocket", "unix:/nonexistent/rufalen-sound-server"}),
                         [](const auto& info) { return std::string(info.param.name); });

class SilentServer : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isListening());
        qputenv("PULSE_SERVER", server.address().c_str());
    }

    testsupport::NeverAnsweringServer server;
};

// A 100 ms deadline against a server that accepts but never replies; afterwards the server must
// see exactly one connection closed from the client's side.
TEST_F(SilentServer, IsGivenUpAtTheDeadlineAndLetGo)
{
    const std::shared_ptr<SoundConnection> connection = SoundConnection::Open(100ms);
    ASSERT_TRUE(connection);

    EXPECT_EQ(connection->waitForServer(NoStop), Outcome::TimedOut);
    EXPECT_TRUE(connection->isBroken()) << "a connection given up would be handed to the next sound";
    EXPECT_TRUE(WaitUntil([this] { return server.connectionsClosedByClient() == 1; }, 10s))
        << "the server was left holding the connection";
}

TEST_F(SilentServer, StopEndsTheWaitAtOnce)
{
    const std::shared_ptr<SoundConnection> connection = SoundConnection::Open(FarDeadline);
    ASSERT_TRUE(connection);
    std::atomic<bool> stop = false;
    Outcome outcome = Outcome::Done;

    // The wait runs on its own thread so that this one can watch it settle and then stop it.
    std::thread waiter([&] { outcome = connection->waitForServer(stop); });
    // Once nothing else happens on the connection, only the stop can end the wait before its deadline.
    const bool waiting = WaitForOtherThreadsAsleep(10s);
    // The flag is set before wakeAll, so the woken wait already finds it set.
    stop = true;
    connection->wakeAll();
    waiter.join();

    // The checks come after the join: a failed ASSERT returns from the test, and a still-joinable
    // std::thread ends the program when it is destroyed.
    ASSERT_TRUE(waiting) << "the wait did not settle";
    EXPECT_EQ(outcome, Outcome::Stopped);
}

struct OutputCase
{
    const char* name;
    PrivateSoundServer::Output output;
    bool hasDefaultOutput;
};

class ServerOutput : public testing::TestWithParam<OutputCase>
{ };

// Runs against a null sink and against no sink; hasDefaultOutput takes an absolute deadline on
// SoundClock, not a duration as Open does.
TEST_P(ServerOutput, DefaultOutputIsTheDefaultSink)
{
    PrivateSoundServer server(GetParam().output);
    ASSERT_TRUE(server.start()) << "the private sound server did not start";
    server.useInThisProcess();
    const std::shared_ptr<SoundConnection> connection = SoundConnection::Open(FarDeadline);
    ASSERT_TRUE(connection);
    ASSERT_EQ(connection->waitForServer(NoStop), Outcome::Done);

    EXPECT_EQ(connection->hasDefaultOutput(SoundClock::now() + FarDeadline, NoStop), GetParam().hasDefaultOutput);
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerOutput,
                         testing::Values(OutputCase{"NullSink", PrivateSoundServer::Output::NullSink, true},
                                         OutputCase{"NoSink", PrivateSoundServer::Output::None, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}

// The QCoreApplication exists before gtest takes its own flags out of argc and argv, and it lasts
// for every test.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
