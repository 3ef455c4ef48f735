/*
 * Runs one synthesis when the start button is clicked. It refuses blank text and incomplete
 * settings, ends any open session, begins a new one, and sends the text in the engine's code page.
 * It then collects audio while a flag makes further clicks return at once.
 */
#include "SynthesisStart.h"

#include "AudioCollection.h"
#include "MainForm.h"
#include "ProgramLife.h"
#include "SessionBegin.h"

#include "EngineFunctions.h"

#include "CodePage.h"
#include "TextCommands.h"

#include <QScopedValueRollback>

namespace desk {

namespace {

// One synthesis at a time: a start while audio is being collected is ignored.
bool collecting = false;

}

void OnStartSynthesisClicked()
{
    // A click that arrives while CollectSynthesizedAudio is still running returns here.
    if (collecting)
        return;
    Ui::MainWindow& form = Form();
    // Text made only of spaces counts as empty, although the text that is sent keeps its spaces.
    if (platform::RemoveAllSpaces(form.编辑框1->toPlainText()).isEmpty()) {
        ShowStatus(QStringLiteral("请输入要合成语音的文本"));
        return;
    }
    if (!SettingsComplete()) {
        ShowStatus(QStringLiteral("请将合成参数设置完整!"));
        return;
    }
    // Ends the previous session first, so that only one session is open at a time.
    if (!SessionId.isEmpty())
        EndSynthesisSession();
    // A nonzero error code and a missing identifier both count as failure.
    if (BeginSynthesisSession() != 0 || SessionId.isEmpty()) {
        ShowStatus(QStringLiteral("启动会话失败，请检查appid是否可用"));
        return;
    }
    // The text as it stands, spaces included, in the engine's code page.
    const QByteArray text = platform::ToCodePage(form.编辑框1->toPlainText());
    if (engine::QTTSTextPut(SessionId.constData(), text.constData(), static_cast<std::int32_t>(text.size()), "") != 0) {
        ShowStatus(QStringLiteral("发送转换文本失败"));
        return;
    }
    ShowStatus(QStringLiteral("成功发送转换文本，等待返回结果中......"));
    // The rollback sets collecting back to false however this function leaves, including by an
    // exception.
    const QScopedValueRollback<bool> running(collecting, true);
    CollectSynthesizedAudio();
}

bool SettingsComplete()
{
    Ui::MainWindow& form = Form();
    // -1 means no item is selected in that list.
    return form.组合框_发音人->currentIndex() != -1 && form.组合框_压缩等级->currentIndex() != -1;
}

}
