// The engine speaks without a sound server: it must not even connect to one, so that
// a server that never answers cannot hold up its start.

#include "EngineTestSupport.h"
#include "NeverAnsweringServer.h"

namespace {

testsupport::NeverAnsweringServer* soundServer = nullptr;

TEST(SoundServer, TheEngineStartsAndSpeaksWithoutConnectingToIt)
{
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
    if (!server.serveThisProcess())
        return 1;
    soundServer = &server;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
