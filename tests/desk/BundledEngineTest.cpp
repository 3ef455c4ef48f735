// The desk over the bundled engine, found beside the test program like beside
// the real one: pressing the start button speaks and saves real speech.

#include "MainForm.h"
#include "ProgramLife.h"
#include "SettingLists.h"
#include "WavImage.h"

#include "EngineConfiguration.h"

#include "RunDirectory.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A saved WAV reduced to the rate from its header and the bytes after the header.
struct SavedSpeech
{
    quint32 sampleRate = 0;
    QByteArray samples;
};

// Reads the bytes as 16-bit samples and returns their root mean square, or 0 for none; an odd
// trailing byte is ignored. Samples 3 and -4 give sqrt((9 + 16) / 2) ≈ 3.54.
double RootMeanSquare(const QByteArray& samples)
{
    const auto* values = reinterpret_cast<const qint16*>(samples.constData());
    const qsizetype count = samples.size() / 2;
    double sum = 0;
    for (qsizetype i = 0; i < count; ++i)
        sum += double(values[i]) * values[i];
    return count ? std::sqrt(sum / count) : 0;
}

class BundledEngine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings that pass the configuration checks, so the window's creation event can reach
        // the bundled engine.
        qputenv(engine::HostVariable, "localhost");
        qputenv(engine::AppIdVariable, "00000000");
        // Cleared before the window is loaded, so no session id from an earlier test is present.
        desk::SessionId.clear();
        window = platform::LoadMainWindow(desk::MainWindowEvents());
    }

    void TearDown() override
    {
        window->close();
        window.reset();
        // Removes any 语音*.wav still in the run directory, for example when a test stopped before
        // speakAndSave deleted its file.
        for (const QString& name : QDir(platform::RunDirectory()).entryList({QStringLiteral("语音*.wav")}))
            QFile::remove(QDir(platform::RunDirectory()).filePath(name));
    }

    SavedSpeech speakAndSave()
    {
        desk::Form().选择框1->setChecked(true);
        desk::Form().按钮_开始合成->click();
        EXPECT_EQ(desk::Form().状态条1->partText(0), QStringLiteral("语音文件已合成并保存于程序目录"));
        // The label's text carries four characters before the file name, which mid(4) drops.
        const QString name = desk::Form().标签EX1->text().mid(4);
        QFile file(QDir(platform::RunDirectory()).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray image = file.readAll();
        QFile::remove(file.fileName());
        // An image shorter than the header gives an empty result with rate 0.
        if (image.size() < desk::WavHeaderSize)
            return {};
        // Byte 24 of a canonical WAV header holds the sample rate, and the samples follow the
        // header.
        return {qFromLittleEndian<quint32>(image.constData() + 24), image.mid(desk::WavHeaderSize)};
    }

    std::unique_ptr<platform::MainWindow> window;
};

}

TEST_F(BundledEngine, StartsAndSpeaksTheSampleText)
{
    EXPECT_EQ(desk::Form().状态条1->partText(0), QStringLiteral("已成功连接服务器"));
    const SavedSpeech speech = speakAndSave();
    EXPECT_EQ(speech.sampleRate, 16000u);
    // Two bytes per sample at 16000 samples a second: 96000 bytes make 3 seconds.
    const double seconds = speech.samples.size() / 2.0 / 16000;
    EXPECT_GT(seconds, 3.0);
    EXPECT_LT(seconds, 30.0);
    EXPECT_GT(RootMeanSquare(speech.samples), 500.0);
}

TEST_F(BundledEngine, AudioFormatSetsTheRateOfWhatIsSpoken)
{
    desk::Form().编辑框1->setPlainText(QStringLiteral("欢迎光临"));
    const SavedSpeech wide = speakAndSave();
    // Index 0 of the format list is expected to give 8000 Hz.
    desk::Form().组合框_音频格式->setCurrentIndex(0);
    const SavedSpeech narrow = speakAndSave();
    EXPECT_EQ(narrow.sampleRate, 8000u);
    ASSERT_GT(wide.samples.size(), 0);
    // The same speech at half the rate takes half the bytes.
    EXPECT_NEAR(double(narrow.samples.size()) / wide.samples.size(), 0.5, 0.05);
}

TEST_F(BundledEngine, EveryVoiceSpeaks)
{
    desk::Form().编辑框1->setPlainText(QStringLiteral("你好 hello"));
    QComboBox* types = desk::Form().组合框_引擎类型;
    for (int type = 0; type < types->count(); ++type) {
        types->setCurrentIndex(type);
        // Called directly because setCurrentIndex raises no activated signal, and the voice list
        // is expected to follow the chosen engine type.
        desk::OnEngineTypeSelected();
        QComboBox* voices = desk::Form().组合框_发音人;
        for (int voice = 0; voice < voices->count(); ++voice) {
            SCOPED_TRACE(voices->itemText(voice).toStdString());
            voices->setCurrentIndex(voice);
            EXPECT_GT(RootMeanSquare(speakAndSave().samples), 300.0);
        }
    }
}
