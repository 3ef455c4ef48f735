#include "AudioCollection.h"

#include "MainForm.h"
#include "ProgramLife.h"
#include "WavImage.h"

#include "EngineApi.h"
#include "EngineFunctions.h"

#include "ByteBlocks.h"
#include "DateTime.h"
#include "PendingMessages.h"
#include "RunDirectory.h"
#include "WholeFile.h"

#include <cstdio>

namespace desk {

namespace {

enum class CollectionEnd { DataEnded, EngineFailed, WindowClosed };

struct Collection
{
    QByteArray pcmBuffer;
    std::int32_t errorCode = 0;
};

// Polls without pause; the window is served only after a chunk that brought audio.
CollectionEnd PollUntilDataEnded(Collection& collection)
{
    std::int32_t status = 0;
    while (status != SynthesisStatusDataEnded) {
        std::int32_t length = 0;
        const void* chunk = engine::QTTSAudioGet(SessionId.constData(), &length, &status, &collection.errorCode);
        if (chunk && length > 0) {
            ShowStatus(QStringLiteral("正在合成语音，请稍候..."));
            platform::AppendToByteBlock(collection.pcmBuffer, chunk, length);
            platform::ProcessPendingMessages();
            // The closing handler has ended the session and the engine: no further call.
            if (platform::CurrentMainWindow().isClosed())
                return CollectionEnd::WindowClosed;
        }
        if (collection.errorCode != 0)
            return CollectionEnd::EngineFailed;
    }
    return CollectionEnd::DataEnded;
}

void SaveWav(const QByteArray& wavImage)
{
    Ui::MainWindow& form = Form();
    const QString fileName = WavFileName(platform::CurrentDateTime());
    form.标签EX1->setText(QStringLiteral("保存语音文件中。。。"));
    const QString path = platform::RunDirectory() + QLatin1Char('/') + fileName;
    QString reason;
    if (!platform::WriteWholeFile(path, wavImage, &reason)) {
        // A lost file is said so, here and in a line that tells why.
        form.标签EX1->setText(QStringLiteral("保存语音文件失败"));
        ShowStatus(QStringLiteral("语音文件保存失败"));
        std::fprintf(stderr, "Cannot save %s: %s\n", qPrintable(path), qPrintable(reason));
        return;
    }
    form.标签EX1->setText(QStringLiteral("已保存 ") + fileName);
    ShowStatus(QStringLiteral("语音文件已合成并保存于程序目录"));
}

}

void CollectSynthesizedAudio()
{
    Collection collection;
    switch (PollUntilDataEnded(collection)) {
    case CollectionEnd::WindowClosed:
        return;
    case CollectionEnd::EngineFailed:
        ShowStatus(QStringLiteral("语音合成失败，错误码：") + QString::number(collection.errorCode));
        return;
    case CollectionEnd::DataEnded:
        break;
    }
    const QByteArray wavImage = WrapAndPlayWav(collection.pcmBuffer);
    collection.pcmBuffer = QByteArray();
    ShowStatus(QStringLiteral("语音已合成"));
    // Read now, so a tick given or taken during the collection counts.
    if (Form().选择框1->isChecked())
        SaveWav(wavImage);
}

QString WavFileName(const QDateTime& moment)
{
    return QStringLiteral("语音") + platform::DateTimeToText(moment) + QStringLiteral(".wav");
}

}
