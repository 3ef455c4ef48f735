/*
 * Tests the program's start and close against the scripted engine: QTTSInit runs once at creation
 * with the configuration text, the status bar reports success or failure, and bad host or app-id
 * settings keep every engine call from happening. The fixture has already loaded the window with
 * default engine answers. Tests that need other answers call ResetScript, set up the script, then
 * call LoadWindow again. The closing cases show that QTTSSessionEnd runs only for a non-empty
 * SessionId, and that QTTSFini follows unless ending the session failed.
 */
#include "DeskFixture.h"

#include "ProgramLife.h"
#include "SynthesisStart.h"

#include "EngineConfiguration.h"

#include "CodePage.h"

#include <optional>

using Calls = std::vector<std::string>;

namespace {
// Expected first argument of QTTSInit: comma-separated key=value settings.
const std::string ConfigurationText = "server_url=tts.example.org:80/index.htm,appid=0123abcd,timeout=10000,"
                                      "coding_libs=speex.dll,max_text_size=2048";
// The hint reaches the engine as code-page bytes, so the expected hint is converted the same way.
const std::string ClosingHint = platform::ToCodePage(QStringLiteral("正常关闭")).toStdString();
}

TEST_F(DeskTest, CreationStartsTheEngineOnceWithTheConfigurationText)
{
    // Exactly one engine call has been made after the fixture's creation.
    ASSERT_EQ(Script().functionsCalled(), Calls{"QTTSInit"});
    EXPECT_EQ(Script().calls[0].arguments[0], ConfigurationText);
    EXPECT_EQ(statusText(), QStringLiteral("已成功连接服务器"));
    EXPECT_TRUE(window->isVisible());
    // After creation the voice list has a current item, unlike the -1 the lists show before the
    // creation event.
    EXPECT_NE(form().组合框_发音人->currentIndex(), -1);
}

TEST_F(DeskTest, WindowIsOnScreenBeforeTheEngineIsStarted)
{
    ResetScript();
    std::optional<bool> visibleAtStart;
    // onInit runs inside QTTSInit, so this samples the window's visibility at the very moment the
    // engine starts.
    Script().onInit = [&visibleAtStart] { visibleAtStart = platform::CurrentMainWindow().isVisible(); };
    LoadWindow();
    // Cleared so that later QTTSInit calls in the fixture do not touch the local that is about to
    // go away.
    Script().onInit = nullptr;
    // No value means QTTSInit was never called.
    ASSERT_TRUE(visibleAtStart.has_value()) << "the engine was not started";
    EXPECT_TRUE(*visibleAtStart);
}

TEST_F(DeskTest, FailedEngineStartIsReportedAndTheProgramRunsOn)
{
    ResetScript();
    // A non-zero result is a failed start: the status bar reports it, but the start button stays
    // enabled.
    Script().initResult = 10106;
    LoadWindow();
    EXPECT_EQ(statusText(), QStringLiteral("初始化失败"));
    EXPECT_TRUE(form().按钮_开始合成->isEnabled());
}

TEST_F(DeskTest, MissingOrMalformedSettingsNeverReachTheEngine)
{
    // Each case gives the host and app-id values, with nullptr meaning unset, and the variables
    // expected on stderr in order; values with a comma, a newline or a space are all rejected.
    const struct
    {
        const char* host;
        const char* appId;
        std::vector<std::string> named;
    } cases[] = {
        {nullptr, "0123abcd", {engine::HostVariable}},
        {"tts.example.org,timeout=1", "0123abcd", {engine::HostVariable}},
        {"tts.example.org\n", "0123abcd", {engine::HostVariable}},
        {"tts.example.org", nullptr, {engine::AppIdVariable}},
        {"tts.example.org", "0123abcd,x=1", {engine::AppIdVariable}},
        {"tts.example.org", "0123abcd\n", {engine::AppIdVariable}},
        {nullptr, nullptr, {engine::HostVariable, engine::AppIdVariable}},
        {"two words", "0123abcd\n", {engine::HostVariable, engine::AppIdVariable}},
    };
    // Each case resets the script, sets or unsets both variables, and captures stderr for the
    // whole window load.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.named.size() == 1 ? each.named[0] : "both");
        ResetScript();
        // The conditional picks qputenv or qunsetenv for the variable; its value is unused.
        each.host ? qputenv(engine::HostVariable, each.host) : qunsetenv(engine::HostVariable);
        each.appId ? qputenv(engine::AppIdVariable, each.appId) : qunsetenv(engine::AppIdVariable);
        testing::internal::CaptureStderr();
        LoadWindow();
        const std::string error = testing::internal::GetCapturedStderr();
        // Not even QTTSInit may be called when a setting is wrong.
        EXPECT_TRUE(Script().calls.empty());
        EXPECT_EQ(statusText(), QStringLiteral("初始化失败"));
        // One line for each wrong setting, in the order host, identifier.
        const QStringList lines = QString::fromStdString(error).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // ASSERT keeps the indexing loop below in range when the line count differs.
        ASSERT_EQ(static_cast<std::size_t>(lines.size()), each.named.size()) << error;
        for (std::size_t line = 0; line < each.named.size(); ++line)
            EXPECT_TRUE(lines[static_cast<qsizetype>(line)].startsWith(QString::fromStdString(each.named[line])))
                << error;
    }
}

TEST_F(DeskTest, ClosingBeforeAnyStartShutsTheEngineDown)
{
    window->close();
    EXPECT_EQ(Script().functionsCalled(), (Calls{"QTTSInit", "QTTSFini"}));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(DeskTest, ClosingAfterASynthesisEndsItsSessionFirst)
{
    // With the default script this opens session "session-1".
    desk::OnStartSynthesisClicked();
    // Clearing the record leaves only the calls made by closing.
    Script().calls.clear();
    window->close();
    ASSERT_EQ(Script().functionsCalled(), (Calls{"QTTSSessionEnd", "QTTSFini"}));
    // QTTSSessionEnd gets the session identifier and the code-page closing hint.
    EXPECT_EQ(Script().calls[0].arguments, (Calls{"session-1", ClosingHint}));
}

TEST_F(DeskTest, ClosingWhenTheSessionWillNotEndLeavesTheEngineUp)
{
    desk::OnStartSynthesisClicked();
    // A failing QTTSSessionEnd keeps QTTSFini from being called, yet the window still hides and
    // the status bar is left as it was.
    Script().sessionEndResult = 10108;
    Script().calls.clear();
    const QString status = statusText();
    window->close();
    EXPECT_EQ(Script().functionsCalled(), Calls{"QTTSSessionEnd"});
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(statusText(), status);
}

TEST_F(DeskTest, ClosingAfterAFailedEngineStartStillShutsItDown)
{
    ResetScript();
    Script().initResult = 1;
    // A failed start and a failing QTTSFini still leave closing to call QTTSFini and hide the
    // window.
    Script().finiResult = 1;
    LoadWindow();
    window->close();
    EXPECT_EQ(Script().functionsCalled(), (Calls{"QTTSInit", "QTTSFini"}));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(DeskTest, ClosingAfterAStartWithoutSessionEndsNoSession)
{
    // With no session given, QTTSSessionBegin returns null and the desk keeps an empty identifier.
    Script().beginGivesSession = false;
    desk::OnStartSynthesisClicked();
    EXPECT_TRUE(desk::SessionId.isEmpty());
    Script().calls.clear();
    window->close();
    EXPECT_EQ(Script().functionsCalled(), Calls{"QTTSFini"});
}

TEST_F(DeskTest, ClosingWithAnEmptyButPresentIdentifierEndsNoSession)
{
    // An empty but non-null identifier still ends no session, so emptiness, not nullness, decides.
    desk::SessionId = QByteArray("");
    ASSERT_FALSE(desk::SessionId.isNull());
    Script().calls.clear();
    window->close();
    EXPECT_EQ(Script().functionsCalled(), Calls{"QTTSFini"});
}

TEST_F(DeskTest, ClosingTwiceRunsTheClosingHandlerOnce)
{
    window->close();
    // The second close adds no engine calls.
    window->close();
    EXPECT_EQ(Script().functionsCalled(), (Calls{"QTTSInit", "QTTSFini"}));
}

TEST_F(DeskTest, ReleasingTheGlobalsEmptiesTheSessionIdentifier)
{
    desk::OnStartSynthesisClicked();
    ASSERT_EQ(desk::SessionId, QByteArray("session-1"));
    desk::ReleaseGlobals();
    EXPECT_TRUE(desk::SessionId.isEmpty());
    // With the identifier emptied there is no session to end, and EndSynthesisSession returns 0.
    EXPECT_EQ(desk::EndSynthesisSession(), 0);
}
