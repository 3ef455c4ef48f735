/*
 * Builds the engine's session parameter text from the main form's setting lists and opens a
 * synthesis session with it. CurrentSelections reads each list by index where SessionParameterText
 * looks the value up in a table, and by item text where the text itself is sent.
 * BeginSynthesisSession keeps the returned identifier in SessionId, which the start handler checks
 * for emptiness before sending any text.
 */
#include "SessionBegin.h"

#include "MainForm.h"
#include "ProgramLife.h"

#include "EngineFunctions.h"
#include "SessionParameters.h"

#include "ComboCommands.h"
#include "FatalError.h"

namespace desk {

namespace {

QString SelectedText(QComboBox* list)
{
    return platform::ComboGetItemText(list, list->currentIndex());
}

engine::SessionSelections CurrentSelections()
{
    Ui::MainWindow& form = Form();
    // The audio codec is read both ways: the index lets AudioEncodingValue tell raw (index 0) from
    // the rest, and the text is what is sent.
    return {
        .engineType = form.组合框_引擎类型->currentIndex(),
        .voice = form.组合框_发音人->currentIndex(),
        .speed = SelectedText(form.组合框_语速),
        .volume = SelectedText(form.组合框_音量),
        .textType = form.组合框_文本类型->currentIndex(),
        .textEncoding = SelectedText(form.组合框_文本编码),
        .backgroundSound = SelectedText(form.组合框_背景音),
        .audioCodec = form.组合框_音频编码->currentIndex(),
        .audioCodecText = SelectedText(form.组合框_音频编码),
        .compressionLevel = SelectedText(form.组合框_压缩等级),
        .audioFormat = SelectedText(form.组合框_音频格式),
    };
}

}

int BeginSynthesisSession()
{
    const std::optional<QByteArray> parameters = engine::SessionParameterText(CurrentSelections());
    // SessionParameterText gives nothing when the engine type, voice or text type index falls
    // outside its table, for example -1 when a list has no selection; the next lines dereference
    // parameters.
    if (!parameters)
        platform::FatalError(QStringLiteral("“多项选择”命令的索引值参数小于零或超出了所提供参数表范围"));
    std::int32_t errorCode = 0;
    const char* sessionId = engine::QTTSSessionBegin(parameters->constData(), &errorCode);
    // A null identifier becomes an empty SessionId, which the start handler treats as a failed
    // start even when errorCode is 0.
    SessionId = sessionId ? QByteArray(sessionId) : QByteArray();
    return errorCode;
}

}
