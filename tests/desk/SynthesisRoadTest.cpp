/*
 * Drives the start button along the whole synthesis road against a scripted engine: Script() holds
 * the chunks, results and callbacks the engine gives back and records each engine call with its
 * arguments, while statusHistory collects every status text shown. The SynthesisRoad fixture
 * empties both before each test and deletes any saved WAV file from the run directory afterwards.
 * Tests check the order of engine calls, the session and text arguments, the sequence of status
 * texts, and the file the save step writes or fails to write.
 */
#include "DeskFixture.h"

#include "AudioCollection.h"
#include "ProgramLife.h"
#include "SynthesisStart.h"
#include "WavImage.h"

#include "EngineApi.h"

#include "CodePage.h"
#include "DateTime.h"
#include "RunDirectory.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>

#include <algorithm>

using Calls = std::vector<std::string>;

namespace {

// Status texts in the order a full run shows them: text sent, one collecting text per chunk that
// adds audio, synthesized, then saved when the box is ticked.
const QString Collecting = QStringLiteral("正在合成语音，请稍候...");
const QString TextSent = QStringLiteral("成功发送转换文本，等待返回结果中......");
const QString Synthesized = QStringLiteral("语音已合成");
const QString SavedStatus = QStringLiteral("语音文件已合成并保存于程序目录");

// Turns strings into scripted chunks and marks the last as the end of the data so the collection
// stops there; parts needs at least one entry.
std::vector<ScriptedChunk> Chunks(std::initializer_list<const char*> parts)
{
    std::vector<ScriptedChunk> chunks;
    for (const char* part : parts)
        chunks.push_back({part});
    chunks.back().status = SynthesisStatusDataEnded;
    return chunks;
}

}

class SynthesisRoad : public DeskTest
{
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        // Drops any engine calls recorded before this point, so each test sees only the calls its
        // own clicks cause.
        Script().calls.clear();
        statusHistory.clear();
    }

    void TearDown() override
    {
        // Every saved file matches the pattern in savedFiles, so removing them lets the next test
        // start with no saved file.
        for (const QString& name : savedFiles())
            QFile::remove(QDir(platform::RunDirectory()).filePath(name));
        DeskTest::TearDown();
    }

    static QStringList savedFiles()
    {
        // QDir::Files leaves out directories, so the blocker folders of the failed-write test
        // never count as saved files.
        return QDir(platform::RunDirectory()).entryList({QStringLiteral("语音*.wav")}, QDir::Files);
    }

    QByteArray savedImage()
    {
        const QString label = form().标签EX1->text();
        EXPECT_TRUE(label.startsWith(QStringLiteral("已保存 "))) << label.toStdString();
        // The label is "已保存 " followed by the file name; mid(4) skips those three characters and
        // the space.
        QFile file(QDir(platform::RunDirectory()).filePath(label.mid(4)));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // Finds the first QTTSTextPut call; without one it adds a failure and returns a static default
    // call so the returned reference stays valid.
    const EngineCall& textPut()
    {
        for (const EngineCall& call : Script().calls)
            if (call.function == "QTTSTextPut")
                return call;
        static const EngineCall none;
        ADD_FAILURE() << "no QTTSTextPut";
        return none;
    }

    void setText(const QString& text) { form().编辑框1->setPlainText(text); }
};

TEST_F(SynthesisRoad, DefaultsRunTheWholeRoadAndSave)
{
    form().选择框1->setChecked(true);
    Script().chunks = Chunks({"abc", "defgh", "ij"});
    form().按钮_开始合成->click();

    EXPECT_EQ(Script().functionsCalled(),
              (Calls{"QTTSSessionBegin", "QTTSTextPut", "QTTSAudioGet", "QTTSAudioGet", "QTTSAudioGet"}));
    // The default settings give a session parameter string of 103 bytes, so changing any default
    // changes this count.
    EXPECT_EQ(Script().calls[0].arguments[0].size(), 103u);
    const EngineCall& put = textPut();
    EXPECT_EQ(put.arguments[0], "session-1");
    EXPECT_EQ(put.arguments[1], platform::ToCodePage(form().编辑框1->toPlainText()).toStdString());
    // The length is the byte count of the text after code-page conversion, 57 for the window's
    // default text.
    EXPECT_EQ(put.length, 57);
    EXPECT_EQ(put.arguments[2], "");
    EXPECT_EQ(statusHistory, (QStringList{TextSent, Collecting, Collecting, Collecting, Synthesized, SavedStatus}));

    const QByteArray image = savedImage();
    // The three chunks joined in poll order and wrapped at 16000 Hz, the rate of the default audio
    // format.
    EXPECT_EQ(image, desk::WavImage("abcdefghij", 16000));
    EXPECT_EQ(savedFiles().size(), 1);
}

TEST_F(SynthesisRoad, SavedFileIsNamedAfterTheDateAndTime)
{
    form().选择框1->setChecked(true);
    const QDateTime before = platform::CurrentDateTime();
    form().按钮_开始合成->click();
    const QDateTime after = platform::CurrentDateTime();
    const QString name = form().标签EX1->text().mid(4);
    // Accepting the name for the time read before or after the click keeps a second boundary
    // crossed during the click from failing the test.
    EXPECT_TRUE(name == desk::WavFileName(before) || name == desk::WavFileName(after)) << name.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(platform::RunDirectory()).filePath(name)));
}

TEST_F(SynthesisRoad, StatusTwoWithoutAudioStillPlaysAndSavesTheBareHeader)
{
    form().选择框1->setChecked(true);
    // A single ended chunk with no bytes is polled once, shows no collecting text, and still saves
    // a 44-byte file holding only the header.
    Script().chunks = {{.bytes = "", .status = SynthesisStatusDataEnded}};
    form().按钮_开始合成->click();
    EXPECT_EQ(Script().nextChunk, 1u);
    EXPECT_EQ(statusHistory, (QStringList{TextSent, Synthesized, SavedStatus}));
    EXPECT_EQ(savedImage().size(), 44);
}

TEST_F(SynthesisRoad, EmptyChunksAddNothingAndShowNothing)
{
    // Only the third chunk adds audio: the first has length 0 despite its bytes and the second a
    // null address despite length 4, so one collecting text appears and the samples after the
    // header are just "ab".
    Script().chunks = {
        {.bytes = "xyz", .length = 0},
        {.bytes = "", .nullAddress = true, .length = 4},
        {.bytes = "ab"},
        {.bytes = "", .status = SynthesisStatusDataEnded},
    };
    form().选择框1->setChecked(true);
    form().按钮_开始合成->click();
    EXPECT_EQ(Script().nextChunk, 4u);
    EXPECT_EQ(statusHistory, (QStringList{TextSent, Collecting, Synthesized, SavedStatus}));
    EXPECT_EQ(savedImage().mid(44), QByteArray("ab"));
}

TEST_F(SynthesisRoad, ChunkThatComesWithStatusTwoBelongsToTheAudio)
{
    // The bytes that arrive together with the end status are kept, and no poll follows them.
    Script().chunks = Chunks({"only"});
    form().选择框1->setChecked(true);
    form().按钮_开始合成->click();
    EXPECT_EQ(savedImage().mid(44), QByteArray("only"));
    EXPECT_EQ(Script().nextChunk, 1u);
}

TEST_F(SynthesisRoad, EngineErrorStopsTheCollectionWithoutPlayingOrSaving)
{
    form().选择框1->setChecked(true);
    // Status 1 with an error code stops the polls after the second chunk, so "never" is not
    // fetched, and the code is shown in the status text.
    Script().chunks = {{.bytes = "ab"}, {.bytes = "", .status = 1, .errorCode = 10114}, {.bytes = "never"}};
    form().按钮_开始合成->click();
    EXPECT_EQ(Script().nextChunk, 2u);
    EXPECT_EQ(statusText(), QStringLiteral("语音合成失败，错误码：10114"));
    EXPECT_TRUE(savedFiles().isEmpty());
    // Nothing set the label earlier in this test, so its emptiness shows that a failed run does
    // not write it.
    EXPECT_TRUE(form().标签EX1->text().isEmpty());
}

TEST_F(SynthesisRoad, UntickedBoxSavesNothingAndKeepsTheLastLabel)
{
    form().选择框1->setChecked(true);
    form().按钮_开始合成->click();
    const QString label = form().标签EX1->text();
    ASSERT_TRUE(label.startsWith(QStringLiteral("已保存 ")));
    QFile::remove(QDir(platform::RunDirectory()).filePath(label.mid(4)));

    form().选择框1->setChecked(false);
    statusHistory.clear();
    form().按钮_开始合成->click();
    EXPECT_EQ(statusHistory.last(), Synthesized);
    // The label still names the earlier file even though that file was deleted; only a save
    // changes it.
    EXPECT_EQ(form().标签EX1->text(), label);
    EXPECT_TRUE(savedFiles().isEmpty());
}

TEST_F(SynthesisRoad, TickGivenOrTakenDuringTheCollectionCounts)
{
    for (bool tickedAtEnd : {true, false}) {
        SCOPED_TRACE(tickedAtEnd);
        form().选择框1->setChecked(!tickedAtEnd);
        // The script persists across rounds of this loop, so the chunk cursor is rewound for each
        // run.
        Script().nextChunk = 0;
        Script().chunks = Chunks({"a", "b"});
        // Flips the box while the polls are still running; the saved file count then follows the
        // state at the end of the collection, not at the click.
        Script().onAudioGet = [this, tickedAtEnd](int poll) {
            if (poll == 1)
                form().选择框1->setChecked(tickedAtEnd);
        };
        form().按钮_开始合成->click();
        EXPECT_EQ(savedFiles().size(), tickedAtEnd ? 1 : 0);
        for (const QString& name : savedFiles())
            QFile::remove(QDir(platform::RunDirectory()).filePath(name));
    }
}

TEST_F(SynthesisRoad, FailedWriteIsShownAndTheNextStartSaves)
{
    // A folder in the way of every name this run could choose makes the write really fail.
    QStringList blockers;
    const QDateTime now = platform::CurrentDateTime();
    // Names come from WavFileName for now and the four seconds after it.
    for (int second = 0; second < 5; ++second) {
        blockers << QDir(platform::RunDirectory()).filePath(desk::WavFileName(now.addSecs(second)));
        QDir().mkpath(blockers.last());
    }
    // Read once the blockers exist, so the later comparison shows the failed write left no partial
    // file or other entry.
    const QStringList entriesBefore = QDir(platform::RunDirectory()).entryList(QDir::AllEntries | QDir::Hidden);
    form().选择框1->setChecked(true);
    Script().chunks = Chunks({"ab"});
    // The reason for the failure goes to stderr, which is captured so its wording can be checked.
    testing::internal::CaptureStderr();
    form().按钮_开始合成->click();
    const QString error = QString::fromStdString(testing::internal::GetCapturedStderr());

    EXPECT_EQ(form().标签EX1->text(), QStringLiteral("保存语音文件失败"));
    EXPECT_EQ(statusHistory, (QStringList{TextSent, Collecting, Synthesized, QStringLiteral("语音文件保存失败")}));
    // One line names the file and says why, and nothing is left behind.
    QStringList lines;
    for (const QString& line : error.split(QLatin1Char('\n')))
        if (std::any_of(blockers.begin(), blockers.end(), [&](const QString& path) { return line.contains(path); }))
            lines << line;
    ASSERT_EQ(lines.size(), 1) << error.toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("directory"))) << lines[0].toStdString();
    EXPECT_EQ(QDir(platform::RunDirectory()).entryList(QDir::AllEntries | QDir::Hidden), entriesBefore);
    // With the blockers gone the next click saves, so a failed save leaves nothing that blocks
    // later ones.
    for (const QString& blocker : blockers)
        QDir().rmdir(blocker);

    form().按钮_开始合成->click();
    EXPECT_EQ(statusText(), SavedStatus);
    EXPECT_TRUE(form().标签EX1->text().startsWith(QStringLiteral("已保存 ")));
}

TEST_F(SynthesisRoad, TextWithoutAnythingButSpacesEndsTheRoad)
{
    // Opens session-1 with the default text, so the checks below can show that blank text leaves
    // it open.
    desk::OnStartSynthesisClicked();
    Script().calls.clear();
    // Blank covers ASCII spaces, ideographic spaces U+3000, a mix of both, and an empty text; each
    // ends the road before any engine call.
    for (const QString& text :
         {QStringLiteral("   "), QStringLiteral("\u3000\u3000"), QStringLiteral(" \u3000 "), QString()}) {
        setText(text);
        form().按钮_开始合成->click();
        EXPECT_EQ(statusText(), QStringLiteral("请输入要合成语音的文本"));
    }
    EXPECT_TRUE(Script().calls.empty());
    EXPECT_EQ(desk::SessionId, QByteArray("session-1"));
}

TEST_F(SynthesisRoad, TextIsHandedOverUnchangedWithItsByteCount)
{
    // Lengths are byte counts after code-page conversion and the text is not trimmed: two bytes
    // per Han character make "  前后  " 4 + 4 = 8, and "a😀" is 1 + 4 = 5.
    const struct
    {
        QString text;
        int length;
    } cases[] = {
        {QStringLiteral("\n\t\n"), 3},
        {QStringLiteral("  前后  "), 8},
        {QStringLiteral("五个汉字呀"), 10},
        {QStringLiteral("a😀"), 5},
    };
    for (const auto& each : cases) {
        Script().calls.clear();
        setText(each.text);
        form().按钮_开始合成->click();
        EXPECT_EQ(textPut().length, each.length);
        EXPECT_EQ(textPut().arguments[1], platform::ToCodePage(each.text).toStdString());
    }
}

TEST_F(SynthesisRoad, EncodingSettingDoesNotChangeTheBytesHandedOver)
{
    // Index 6 is UTF8; it changes only the tte value in the session parameters, while the text
    // bytes still come from the code-page conversion.
    PickByUser(form().组合框_文本编码, 6);
    form().按钮_开始合成->click();
    EXPECT_EQ(textPut().arguments[1], platform::ToCodePage(form().编辑框1->toPlainText()).toStdString());
    EXPECT_NE(Script().calls[0].arguments[0].find(",tte=UTF8,"), std::string::npos);
}

TEST_F(SynthesisRoad, IncompleteSettingsEndTheRoadAndKeepTheOpenSession)
{
    // Opens session-1 first so the checks can show that incomplete settings do not end it.
    desk::OnStartSynthesisClicked();
    for (QComboBox* list : {form().组合框_发音人, form().组合框_压缩等级}) {
        Script().calls.clear();
        list->setCurrentIndex(-1);
        form().按钮_开始合成->click();
        EXPECT_EQ(statusText(), QStringLiteral("请将合成参数设置完整!"));
        EXPECT_TRUE(Script().calls.empty());
        EXPECT_EQ(desk::SessionId, QByteArray("session-1"));
        // Restores a selection so that each round has only one list incomplete.
        list->setCurrentIndex(0);
    }
    // With blank text and an incomplete voice together only the text message appears, so the text
    // is checked before the settings.
    setText(QStringLiteral(" "));
    form().组合框_发音人->setCurrentIndex(-1);
    statusHistory.clear();
    form().按钮_开始合成->click();
    EXPECT_EQ(statusHistory, QStringList{QStringLiteral("请输入要合成语音的文本")});
}

TEST_F(SynthesisRoad, SecondStartEndsTheFirstSessionEvenWhenThatFails)
{
    form().按钮_开始合成->click();
    // Ending session-1 is made to fail with 10108, yet the new session still begins and the run
    // completes.
    Script().sessionEndResult = 10108;
    Script().calls.clear();
    form().按钮_开始合成->click();
    ASSERT_GE(Script().calls.size(), 2u);
    EXPECT_EQ(Script().calls[0].function, "QTTSSessionEnd");
    EXPECT_EQ(Script().calls[0].arguments[0], "session-1");
    EXPECT_EQ(Script().calls[1].function, "QTTSSessionBegin");
    EXPECT_EQ(desk::SessionId, QByteArray("session-2"));
    EXPECT_EQ(statusText(), Synthesized);
}

TEST_F(SynthesisRoad, SessionThatDoesNotOpenEndsTheRoad)
{
    form().按钮_开始合成->click();
    Script().beginGivesSession = false;
    Script().calls.clear();
    form().按钮_开始合成->click();
    // The old session is ended before the new begin, which then yields no session.
    EXPECT_EQ(Script().functionsCalled(), (Calls{"QTTSSessionEnd", "QTTSSessionBegin"}));
    EXPECT_EQ(statusText(), QStringLiteral("启动会话失败，请检查appid是否可用"));

    // No session is open now, so the next start ends none.
    Script().calls.clear();
    form().按钮_开始合成->click();
    EXPECT_EQ(Script().functionsCalled(), Calls{"QTTSSessionBegin"});
}

TEST_F(SynthesisRoad, SessionWithAnErrorCodeCountsAsNotOpened)
{
    // A nonzero error code from the begin counts as failure, so no text is sent, while SessionId
    // still reads session-1.
    Script().beginErrorCode = 10107;
    form().按钮_开始合成->click();
    EXPECT_EQ(Script().functionsCalled(), Calls{"QTTSSessionBegin"});
    EXPECT_EQ(statusText(), QStringLiteral("启动会话失败，请检查appid是否可用"));
    EXPECT_EQ(desk::SessionId, QByteArray("session-1"));
}

TEST_F(SynthesisRoad, RefusedTextEndsTheRoadWithTheSessionOpen)
{
    // A refused text stops the road right after QTTSTextPut, and the session is left open, not
    // ended.
    Script().textPutResult = 10109;
    form().按钮_开始合成->click();
    EXPECT_EQ(Script().functionsCalled(), (Calls{"QTTSSessionBegin", "QTTSTextPut"}));
    EXPECT_EQ(statusText(), QStringLiteral("发送转换文本失败"));
    EXPECT_EQ(desk::SessionId, QByteArray("session-1"));
}

TEST_F(SynthesisRoad, ClickDuringACollectionLeavesItAlone)
{
    form().选择框1->setChecked(true);
    Script().chunks = Chunks({"one", "two", "three"});
    Script().onAudioGet = [this](int poll) {
        if (poll == 1)
            QMetaObject::invokeMethod(form().按钮_开始合成, "click", Qt::QueuedConnection);
    };
    form().按钮_开始合成->click();
    EXPECT_EQ(Script().functionsCalled(),
              (Calls{"QTTSSessionBegin", "QTTSTextPut", "QTTSAudioGet", "QTTSAudioGet", "QTTSAudioGet"}));
    // All three chunks are saved, so the collection finished despite the click.
    EXPECT_EQ(savedImage().mid(44), QByteArray("onetwothree"));
    EXPECT_EQ(desk::SessionId, QByteArray("session-1"));
}

TEST_F(SynthesisRoad, CloseDuringACollectionEndsEverythingOnce)
{
    form().选择框1->setChecked(true);
    Script().chunks = Chunks({"one", "two", "three"});
    Script().onAudioGet = [this](int poll) {
        if (poll == 1)
            QMetaObject::invokeMethod(window.get(), "close", Qt::QueuedConnection);
    };
    form().按钮_开始合成->click();
    EXPECT_FALSE(window->isVisible());
    // Only two polls happen: the close ends the session and calls QTTSFini once, and the third
    // chunk is never fetched.
    EXPECT_EQ(Script().functionsCalled(),
              (Calls{"QTTSSessionBegin", "QTTSTextPut", "QTTSAudioGet", "QTTSAudioGet", "QTTSSessionEnd", "QTTSFini"}));
    EXPECT_TRUE(savedFiles().isEmpty());
    EXPECT_NE(statusText(), Synthesized);
}
