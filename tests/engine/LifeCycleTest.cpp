// Starting and stopping the engine, its configuration text, and calls out of order.

#include "EngineTestSupport.h"
#include "ThreadCount.h"

namespace {

// One line of the configuration table: the text given to QTTSInit, and whether it must start the
// engine.
struct ConfigurationCase
{
    const char* text;
    bool accepted;
};

// A hundred thousand distinct keys after a valid configuration; the benchmark times their refusal.
const std::string manyKeysConfiguration = [] {
    // Each added key is unknown, like proxy in the table, so the whole text must be refused; the
    // keys add 1,088,890 bytes.
    std::string text = validConfiguration;
    for (int key = 0; key < 100000; ++key)
        text += ",key" + std::to_string(key) + "=1";
    return text;
}();

class ConfigurationText : public ::testing::TestWithParam<ConfigurationCase>
{
protected:
    // An accepted case leaves the engine running, so it is shut down before the next case; after a
    // refused case this call just returns an error, which is ignored.
    void TearDown() override { QTTSFini(); }
};

TEST_P(ConfigurationText, IsAcceptedOnlyInItsForm)
{
    const auto& [text, accepted] = GetParam();
    // A refused text must give InvalidConfiguration and no other code.
    const std::int32_t result = QTTSInit(text);
    if (accepted)
        EXPECT_EQ(result, 0) << text;
    else
        EXPECT_EQ(result, code(EngineError::InvalidConfiguration)) << text;
}

// Each refused case changes one thing in a valid text: server_url or appid left out, an appid one
// character short or long, in upper case or with a non-hex letter, an empty host, a port of 0 or a
// name, a space in the host, a timeout of 0 or below, a max_text_size that is not a number or is
// too large, an unknown or repeated key, a trailing comma, a key without a value, or no text.
// CaseNumber names the 23 cases case0 to case22.
INSTANTIATE_TEST_SUITE_P(
    Keys, ConfigurationText,
    ::testing::Values(ConfigurationCase{validConfiguration, true},
                      ConfigurationCase{"max_text_size=100,coding_libs=speex.dll,timeout=500,appid=0123abcd,"
                                        "server_url=10.0.0.1:80/index.htm",
                                        true},
                      ConfigurationCase{"server_url=localhost,appid=00000000", true},
                      ConfigurationCase{"appid=5a1b2c3d,timeout=10000", false},
                      ConfigurationCase{"server_url=dev.voicecloud.cn:80/index.htm,timeout=10000", false},
                      ConfigurationCase{"server_url=dev.voicecloud.cn:80/index.htm,appid=5a1b2c3", false},
                      ConfigurationCase{"server_url=dev.voicecloud.cn:80/index.htm,appid=5a1b2c3d9", false},
                      ConfigurationCase{"server_url=dev.voicecloud.cn:80/index.htm,appid=5A1B2C3D", false},
                      ConfigurationCase{"server_url=dev.voicecloud.cn:80/index.htm,appid=5a1b2c3g", false},
                      ConfigurationCase{"server_url=:80/index.htm,appid=5a1b2c3d", false},
                      ConfigurationCase{"server_url=dev.voicecloud.cn:0/index.htm,appid=5a1b2c3d", false},
                      ConfigurationCase{"server_url=dev.voicecloud.cn:http/index.htm,appid=5a1b2c3d", false},
                      ConfigurationCase{"server_url=dev voicecloud.cn:80/index.htm,appid=5a1b2c3d", false},
                      ConfigurationCase{"server_url=localhost,appid=5a1b2c3d,timeout=0", false},
                      ConfigurationCase{"server_url=localhost,appid=5a1b2c3d,timeout=-5", false},
                      ConfigurationCase{"server_url=localhost,appid=5a1b2c3d,max_text_size=big", false},
                      ConfigurationCase{"server_url=localhost,appid=5a1b2c3d,max_text_size=99999999999", false},
                      ConfigurationCase{"server_url=localhost,appid=5a1b2c3d,proxy=none", false},
                      ConfigurationCase{"server_url=localhost,appid=5a1b2c3d,appid=5a1b2c3d", false},
                      ConfigurationCase{"server_url=localhost,appid=5a1b2c3d,", false},
                      ConfigurationCase{"server_url=localhost,appid", false}, ConfigurationCase{"", false},
                      ConfigurationCase{manyKeysConfiguration.c_str(), false}),
    CaseNumber());

TEST(LifeCycle, EveryCallBeforeInitOrAfterFiniIsRefused)
{
    // Every entry point must refuse with NotInitialized, and QTTSAudioGet must also return no
    // address and write length 0; QTTSFini is itself refused on a stopped engine.
    auto expectAllRefused = [] {
        std::int32_t error = 0;
        EXPECT_EQ(QTTSSessionBegin(deskDefaultParameters, &error), nullptr);
        EXPECT_EQ(error, code(EngineError::NotInitialized));
        EXPECT_EQ(QTTSTextPut("rufalen-tts-1", "a", 1, ""), code(EngineError::NotInitialized));
        std::int32_t length = -1;
        std::int32_t status = 0;
        EXPECT_EQ(QTTSAudioGet("rufalen-tts-1", &length, &status, &error), nullptr);
        EXPECT_EQ(error, code(EngineError::NotInitialized));
        EXPECT_EQ(length, 0);
        EXPECT_EQ(status, SynthesisStatusDataEnded) << "a polling caller stops on an error too";
        EXPECT_EQ(QTTSSessionEnd("rufalen-tts-1", "正常关闭"), code(EngineError::NotInitialized));
        EXPECT_EQ(QTTSFini(), code(EngineError::NotInitialized));
    };
    // Checked before any start and again after a clean start and stop, so QTTSFini must return the
    // engine to the state it had before QTTSInit.
    expectAllRefused();
    ASSERT_EQ(QTTSInit(validConfiguration), 0);
    ASSERT_EQ(QTTSFini(), 0);
    expectAllRefused();
}

TEST(LifeCycle, NullConfigurationIsRefused)
{
    // A null configuration gets the same code as a malformed one and leaves nothing running.
    EXPECT_EQ(QTTSInit(nullptr), code(EngineError::InvalidConfiguration));
    EXPECT_EQ(QTTSFini(), code(EngineError::NotInitialized));
}

TEST(LifeCycle, SecondInitIsRefusedAndKeepsTheEngine)
{
    ASSERT_EQ(QTTSInit(validConfiguration), 0);
    // The refused second start must leave the running engine able to speak.
    EXPECT_EQ(QTTSInit(validConfiguration), code(EngineError::AlreadyInitialized));
    EXPECT_EQ(synthesize("tte=UTF8", greetingUtf8).audioError, 0);
    EXPECT_EQ(QTTSFini(), 0);
}

TEST(LifeCycle, FiniEndsOpenSessionsAndInitStartsAgain)
{
    ASSERT_EQ(QTTSInit(validConfiguration), 0);
    std::int32_t error = 0;
    // Copied into a string because QTTSFini frees the identifiers of the sessions it ends; this
    // session still has audio pending when the engine stops.
    const std::string oldSession = QTTSSessionBegin("tte=UTF8", &error);
    ASSERT_EQ(QTTSTextPut(oldSession.c_str(), greetingUtf8.data(), greetingUtf8.size(), ""), 0);
    ASSERT_EQ(QTTSFini(), 0);

    ASSERT_EQ(QTTSInit(validConfiguration), 0);
    // After a restart the old identifier is unknown, so no session outlives QTTSFini.
    EXPECT_EQ(QTTSSessionEnd(oldSession.c_str(), ""), code(EngineError::UnknownSession));
    const Synthesis synthesis = synthesize("tte=UTF8", greetingUtf8);
    EXPECT_EQ(synthesis.audioError, 0);
    EXPECT_GT(rms(synthesis.samples), 100.0);
    EXPECT_EQ(QTTSFini(), 0);
}

// espeak-ng keeps a thread from its start to the end of the process; starting it again at
// each QTTSInit would leave one more each time, and break asynchronous use of it.
TEST(LifeCycle, RestartsLeaveNoThreadBehind)
{
    // One start and stop before counting puts the thread espeak-ng keeps for the process into the
    // baseline.
    ASSERT_EQ(QTTSInit(validConfiguration), 0);
    ASSERT_EQ(QTTSFini(), 0);
    const int threads = testsupport::processThreadCount();
    for (int round = 0; round < 5; ++round) {
        ASSERT_EQ(QTTSInit(validConfiguration), 0);
        ASSERT_EQ(synthesize("tte=UTF8", greetingUtf8).audioError, 0);
        ASSERT_EQ(QTTSFini(), 0);
    }
    EXPECT_EQ(testsupport::processThreadCount(), threads);
}

TEST(LifeCycle, MaxTextSizeIsHonoured)
{
    // The greeting is 24 bytes of UTF-8, so the limit counts bytes: 24 bytes pass, and 25 give
    // TextTooLong.
    ASSERT_EQ(QTTSInit("server_url=localhost,appid=5a1b2c3d,max_text_size=24"), 0);
    EXPECT_EQ(synthesize("tte=UTF8", greetingUtf8).putError, 0) << "exactly the limit";
    const std::string longer = std::string(greetingUtf8) + ".";
    EXPECT_EQ(synthesize("tte=UTF8", longer).putError, code(EngineError::TextTooLong));
    EXPECT_EQ(QTTSFini(), 0);
}

TEST(LifeCycle, TimeoutEndsALongSynthesisWithAnError)
{
    // max_text_size is raised to 4000 so the long text passes QTTSTextPut, and timeout=1 must end
    // the synthesis before its audio is all handed out.
    ASSERT_EQ(QTTSInit("server_url=localhost,appid=5a1b2c3d,timeout=1,max_text_size=4000"), 0);
    std::string longText;
    // A 56-byte sentence repeated 54 times gives 3024 bytes.
    while (longText.size() < 3000)
        longText += "Attention please, everything in the shop must go today. ";
    const Synthesis synthesis = synthesize("ent=intp65_en", longText);
    EXPECT_EQ(synthesis.putError, 0);
    // The timeout must surface as the audio error from polling, after the put succeeded.
    EXPECT_EQ(synthesis.audioError, code(EngineError::SynthesisTimeout));
    EXPECT_EQ(QTTSFini(), 0);
}

} // namespace
