// The start button with a sound server that takes the connection and never
// answers: the synthesis is saved at once, and the window closes at once.

#include "DeskFixture.h"

#include "EngineApi.h"

#include "SoundPlayback.h"

#include "NeverAnsweringServer.h"
#include "WaveImages.h"

#include <QApplication>
#include <QDir>

namespace {

testsupport::NeverAnsweringServer* server = nullptr;

class NeverAnsweringSoundServer : public DeskTest
{
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        form().选择框1->setChecked(true);
    }

    void TearDown() override
    {
        if (!savedName.isEmpty())
            programFolder.remove(savedName);
        DeskTest::TearDown();
    }

    QDir programFolder{QCoreApplication::applicationDirPath()};
    QString savedName;
};

TEST_F(NeverAnsweringSoundServer, StartButtonSavesTheSynthesisWithoutWaitingForTheServer)
{
    const soundtest::PcmLayout layout{1, 16000, 16};
    Script().chunks = {{.bytes = soundtest::Tone(layout, 600, 300).toStdString(), .status = SynthesisStatusDataEnded}};

    form().按钮_开始合成->click();
    // Only libpulse's own timeout, long after, would close the connection.
    EXPECT_EQ(server->connectionsClosedByClient(), 0) << "the click waited until the server was given up";
    savedName = form().标签EX1->text().mid(4);
    EXPECT_EQ(statusText(), QStringLiteral("语音文件已合成并保存于程序目录"));
    EXPECT_TRUE(!savedName.isEmpty() && programFolder.exists(savedName));

    window->close();
    platform::StopAllSounds();
}

}

int main(int argc, char** argv)
{
    // Set before anything connects to a sound server.
    testsupport::NeverAnsweringServer neverAnswering;
    if (!neverAnswering.serveThisProcess())
        return 1;
    server = &neverAnswering;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
