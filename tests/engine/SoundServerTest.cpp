// The engine speaks without a sound server: it must not even connect to one, so that
// a server that never answers cannot hold up its start.

#include "EngineTestSupport.h"
#include "NeverAnsweringServer.h"

#include <cstdlib>

namespace {

testsupport::NeverAnsweringServer* soundServer = nullptr;

TEST(SoundServer, TheEngineStartsAndSpeaksWithoutConnectingToIt)
{
    ASSERT_TRUE(soundServer->isListening());

    ASSERT_EQ(QTTSInit(validConfiguration), 0);
    const Synthesis synthesis = synthesize("tte=UTF8", greetingUtf8);
    EXPECT_EQ(synthesis.audioError, 0);
    EXPECT_GT(rms(synthesis.samples), 100.0);
    EXPECT_EQ(QTTSFini(), 0);

    EXPECT_EQ(soundServer->connections(), 0);
}

} // namespace

int main(int argc, char** argv)
{
    // Every sound server connection of this process goes to the one that never answers.
    testsupport::NeverAnsweringServer server;
    soundServer = &server;
    setenv("PULSE_SERVER", server.address().c_str(), 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
