/*
 * Checks engine::SessionParameterText, which turns the list selections into the session parameter
 * text. Also checks desk::BeginSynthesisSession, which sends that text to QTTSSessionBegin and
 * keeps the identifier it gets back. The pure tests change one field at a time from Defaults and
 * look for the expected key fragment; an index outside its table gives no text. The fixture tests
 * pick items as a user would, then check the recorded engine call and the kept SessionId. They
 * also check that an out-of-range index ends the program with a runtime-error message before the
 * engine is called.
 */
#include "DeskFixture.h"

#include "ProgramLife.h"
#include "SessionBegin.h"
#include "SynthesisStart.h"

#include "SessionParameters.h"

using engine::SessionSelections;

namespace {

// Indexes for the table-based choices and text for the others; these give DefaultText exactly.
SessionSelections Defaults()
{
    return {.engineType = 2,
            .voice = 14,
            .speed = "6",
            .volume = "8",
            .textType = 0,
            .textEncoding = "GB2312",
            .backgroundSound = "0",
            .audioCodec = 5,
            .audioCodecText = "speex",
            .compressionLevel = "7",
            .audioFormat = "audio/L16;rate=16000"};
}

// The speex codec carries its compression level after a semicolon, and auf is the last key.
const QByteArray DefaultText = "ssm=1,ent=vivi21,vcn=viyping,spd=6,vol=8,ttp=text,tte=GB2312,bgs=0,aue=speex;7,"
                               "auf=audio/L16;rate=16000";

}

TEST(SessionParameters, DefaultsGiveTheWorkedExample)
{
    const auto text = engine::SessionParameterText(Defaults());
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, DefaultText);
    // The whole default text is 103 bytes.
    EXPECT_EQ(text->size(), 103);
}

TEST(SessionParameters, EachSelectionReachesItsKey)
{
    const struct
    {
        const char* what;
        std::function<void(SessionSelections&)> change;
        QByteArray expected;
    } cases[] = {
        {"raw has no level",
         [](auto& s) { s.audioCodec = 0, s.audioCodecText = "raw", s.compressionLevel = "无压缩"; },
         ",aue=raw,auf="},
        {"amr-wb level 3",
         [](auto& s) { s.audioCodec = 3, s.audioCodecText = "amr-wb", s.compressionLevel = "3"; },
         ",aue=amr-wb;3,"},
        {"speex-wb level 10",
         [](auto& s) { s.audioCodec = 6, s.audioCodecText = "speex-wb", s.compressionLevel = "10"; },
         ",aue=speex-wb;10,"},
        {"Chinese young male", [](auto& s) { s.engineType = 0, s.voice = 1; }, "ssm=1,ent=intp65,vcn=xiaoyu,"},
        {"English female", [](auto& s) { s.engineType = 1, s.voice = 0; }, ",ent=intp65_en,vcn=Catherine,"},
        {"English male", [](auto& s) { s.engineType = 1, s.voice = 1; }, ",vcn=henry,"},
        {"young female", [](auto& s) { s.voice = 7; }, ",vcn=vixq,"},
        {"girl", [](auto& s) { s.voice = 9; }, ",vcn=vinn,"},
        {"elderly male", [](auto& s) { s.voice = 12; }, ",vcn=vils,"},
        {"English young female", [](auto& s) { s.voice = 13; }, ",vcn=viterry,"},
        {"ssml", [](auto& s) { s.textType = 1; }, ",ttp=ssml,"},
        {"speed 10, volume 0", [](auto& s) { s.speed = "10", s.volume = "0"; }, ",spd=10,vol=0,"},
        {"8 kHz last", [](auto& s) { s.audioFormat = "audio/L16;rate=8000"; }, ",auf=audio/L16;rate=8000"},
        {"UNICODE", [](auto& s) { s.textEncoding = "UNICODE"; }, ",tte=UNICODE,"},
        {"unselected list", [](auto& s) { s.backgroundSound.clear(); }, ",bgs=,aue="},
    };
    // Each case changes a copy of Defaults. A fragment that starts with ",auf=" must also end the
    // text, since that key comes last.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        SessionSelections selections = Defaults();
        each.change(selections);
        const auto text = engine::SessionParameterText(selections);
        ASSERT_TRUE(text.has_value());
        EXPECT_TRUE(text->contains(each.expected)) << text->constData();
        if (each.expected.startsWith(",auf="))
            EXPECT_TRUE(text->endsWith(each.expected));
    }
}

TEST(SessionParameters, IndexOutsideItsTableGivesNoText)
{
    // Each change pushes one index out of range; engineType 0 with voice 2 is rejected while
    // engineType 2 allows voice 14, so the voice table depends on the engine type.
    const std::function<void(SessionSelections&)> outside[] = {
        [](auto& s) { s.engineType = 3; },
        [](auto& s) { s.engineType = -1; },
        [](auto& s) { s.voice = 15; },
        [](auto& s) { s.engineType = 0, s.voice = 2; },
        [](auto& s) { s.voice = -1; },
        [](auto& s) { s.textType = 2; },
        [](auto& s) { s.textType = -1; },
    };
    for (const auto& change : outside) {
        SessionSelections selections = Defaults();
        change(selections);
        EXPECT_FALSE(engine::SessionParameterText(selections).has_value());
    }
}

TEST_F(DeskTest, SessionBeginSendsTheSelectionsAndKeepsTheIdentifier)
{
    // Engine 0, voice 1 and codec 0 (raw) give the same fragments as the "Chinese young male" and
    // "raw has no level" cases.
    PickByUser(form().组合框_引擎类型, 0);
    PickByUser(form().组合框_发音人, 1);
    PickByUser(form().组合框_音频编码, 0);
    Script().calls.clear();
    EXPECT_EQ(desk::BeginSynthesisSession(), 0);
    ASSERT_EQ(Script().calls.size(), 1u);
    EXPECT_EQ(Script().calls[0].arguments[0],
              "ssm=1,ent=intp65,vcn=xiaoyu,spd=6,vol=8,ttp=text,tte=GB2312,bgs=0,aue=raw,auf=audio/L16;rate=16000");
    // The second argument is the error code the desk passed in, which must start at 0.
    EXPECT_EQ(Script().calls[0].arguments[1], "0");
    EXPECT_EQ(desk::SessionId, QByteArray("session-1"));

    // The copy is the desk's own: the engine's text changing later does not reach it.
    Script().sessionText = "changed";
    // Changing sessionText after the call leaves SessionId at "session-1".
    EXPECT_EQ(desk::SessionId, QByteArray("session-1"));
}

TEST_F(DeskTest, SessionBeginReturnsTheEngineErrorCodeAndReplacesTheIdentifier)
{
    EXPECT_EQ(desk::BeginSynthesisSession(), 0);
    Script().beginGivesSession = false;
    Script().beginErrorCode = 10107;
    // A begin that gives no session returns the engine's error code and leaves SessionId empty
    // instead of keeping "session-1".
    EXPECT_EQ(desk::BeginSynthesisSession(), 10107);
    EXPECT_TRUE(desk::SessionId.isEmpty());

    Script().beginGivesSession = true;
    Script().beginErrorCode = 11;
    // The error code is returned even when a session is given, and the new identifier "session-2"
    // replaces the old one.
    EXPECT_EQ(desk::BeginSynthesisSession(), 11);
    EXPECT_EQ(desk::SessionId, QByteArray("session-2"));
}

TEST_F(DeskTest, IndexOutsideItsTableEndsTheProgramBeforeTheEngineIsCalled)
{
    // The threadsafe style runs the death statement in a freshly started child process, so the
    // test's window and engine state are rebuilt there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A third item makes index 2 selectable, one past the two-entry text-type table.
    form().组合框_文本类型->addItem(QStringLiteral("extra"));
    form().组合框_文本类型->setCurrentIndex(2);
    // The child must exit with code 255 after writing this message to stderr, which is matched as
    // a regular expression.
    EXPECT_EXIT(desk::BeginSynthesisSession(),
                ::testing::ExitedWithCode(255),
                "运行时出错!\n\n错误信息：“多项选择”命令的索引值参数小于零或超出了所提供参数表范围");
}
