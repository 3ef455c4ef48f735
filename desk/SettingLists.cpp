/*
 * Fills the main form's setting lists and keeps the two dependent lists, voices and compression
 * levels, in step with the engine type and the audio codec. FillSettingLists inserts the fixed
 * items, then ApplyDefaultSettings selects each default by text and refills the dependents by
 * calling the two selection handlers directly. Item order matters elsewhere: SessionParameterText
 * reads the engine type, voice and text type by index, and SelectedSampleRate reads the
 * audio-format index.
 */
#include "SettingLists.h"

#include "MainForm.h"

#include "VoiceTables.h"

#include "ComboCommands.h"
#include "TextCommands.h"

#include <QStringList>

namespace desk {

using namespace platform;

namespace {

// Must stay in the order of TextTypeValues ("text", "ssml"), because only the index of this list
// is sent.
const QStringList TextTypes = {QStringLiteral("普通格式文本"), QStringLiteral("ssml格式文本")};
const QStringList TextEncodings = {QStringLiteral("AUTO"),
                                   QStringLiteral("GB2312"),
                                   QStringLiteral("GBK"),
                                   QStringLiteral("BIG5"),
                                   QStringLiteral("UNICODE"),
                                   QStringLiteral("GB18030"),
                                   QStringLiteral("UTF8")};
// These texts are sent unchanged as the bgs value.
const QStringList BackgroundSounds = {QStringLiteral("0"), QStringLiteral("1")};
// "raw" must stay first: AudioEncodingValue adds no level for index 0. OnAudioCodecSelected groups
// codecs by their first three characters, so "amr-wb" falls under "amr" and "speex-wb" under
// "spe".
const QStringList AudioCodecs = {QStringLiteral("raw"),
                                 QStringLiteral("amr"),
                                 QStringLiteral("amr-fx"),
                                 QStringLiteral("amr-wb"),
                                 QStringLiteral("amr-wb-fx"),
                                 QStringLiteral("speex"),
                                 QStringLiteral("speex-wb")};
// SelectedSampleRate takes index 0 as 8000 Hz and any other index as 16000 Hz, so this order must
// match the rates named here.
const QStringList AudioFormats = {QStringLiteral("audio/L16;rate=8000"), QStringLiteral("audio/L16;rate=16000")};

void InsertItems(QComboBox* list, const QStringList& items)
{
    // Inserting at positions 0 to n-1 of an empty list keeps the items in table order.
    for (int index = 0; index < items.size(); ++index)
        ComboInsertItem(list, index, items[index]);
}

// Levels "0" up to the last one, in rising order, then the default selected.
void AddNumberedLevels(QComboBox* list, int last, const QString& defaultLevel)
{
    // For example, last = 7 adds "0" to "7", eight items, and then selects "5".
    for (int level = 0; level <= last; ++level)
        ComboAddItem(list, NumberToText(level));
    ComboSelectByText(list, defaultLevel);
}

}

void FillSettingLists()
{
    Ui::MainWindow& form = Form();
    int engineIndex = 0;
    // Inserted in EngineTypes order, so a list index is also an index into the table that
    // SessionParameterText reads.
    for (const engine::EngineType& type : engine::EngineTypes())
        ComboInsertItem(form.组合框_引擎类型, engineIndex++, QString::fromUtf8(type.displayText));
    // Eleven steps, "0" to "10", for both lists; their texts are sent as spd and vol.
    for (int n = 0; n <= 10; ++n) {
        ComboInsertItem(form.组合框_语速, n, NumberToText(n));
        ComboInsertItem(form.组合框_音量, n, NumberToText(n));
    }
    InsertItems(form.组合框_文本类型, TextTypes);
    InsertItems(form.组合框_文本编码, TextEncodings);
    InsertItems(form.组合框_背景音, BackgroundSounds);
    InsertItems(form.组合框_音频编码, AudioCodecs);
    InsertItems(form.组合框_音频格式, AudioFormats);
    ApplyDefaultSettings();
}

void ApplyDefaultSettings()
{
    Ui::MainWindow& form = Form();
    // Each default must equal an item's text exactly, or that list is left as ComboSelectByText
    // leaves it.
    ComboSelectByText(form.组合框_引擎类型, QStringLiteral("个性化语音引擎"));
    ComboSelectByText(form.组合框_语速, QStringLiteral("6"));
    ComboSelectByText(form.组合框_音量, QStringLiteral("8"));
    ComboSelectByText(form.组合框_文本类型, QStringLiteral("普通格式文本"));
    ComboSelectByText(form.组合框_文本编码, QStringLiteral("GB2312"));
    ComboSelectByText(form.组合框_背景音, QStringLiteral("0"));
    ComboSelectByText(form.组合框_音频编码, QStringLiteral("speex"));
    ComboSelectByText(form.组合框_音频格式, QStringLiteral("audio/L16;rate=16000"));
    // Selecting by text raises no item-selected event, so the dependents are refilled here.
    OnEngineTypeSelected();
    OnAudioCodecSelected();
}

void OnRestoreDefaultsClicked()
{
    ApplyDefaultSettings();
}

void OnEngineTypeSelected()
{
    Ui::MainWindow& form = Form();
    // Cleared before the lookup, so an engine text that matches no type leaves the voice list
    // empty and SettingsComplete refuses to start.
    ComboClear(form.组合框_发音人);
    const QString engineText = ComboGetItemText(form.组合框_引擎类型, form.组合框_引擎类型->currentIndex());
    // Exact equality, tested in list order; the empty text of no selection matches none.
    for (const engine::EngineType& type : engine::EngineTypes()) {
        if (engineText == QString::fromUtf8(type.displayText)) {
            for (const engine::Voice& voice : type.voices)
                ComboAddItem(form.组合框_发音人, QString::fromUtf8(voice.displayText));
            // defaultVoice is a display text, so it is selected by text, not by index.
            ComboSelectByText(form.组合框_发音人, QString::fromUtf8(type.defaultVoice));
            return;
        }
    }
}

void OnAudioCodecSelected()
{
    Ui::MainWindow& form = Form();
    // Cleared first; a codec family not handled below leaves the level list empty, so
    // SettingsComplete fails.
    ComboClear(form.组合框_压缩等级);
    const QString codecText = ComboGetItemText(form.组合框_音频编码, form.组合框_音频编码->currentIndex());
    // The family is the first three characters of the codec's text.
    const QString family = TextLeftPart(codecText, 3);
    if (family == QLatin1String("raw")) {
        ComboAddItem(form.组合框_压缩等级, QStringLiteral("无压缩"));
        // A single selected item lets SettingsComplete pass; AudioEncodingValue never sends it,
        // because raw is index 0.
        ComboSelectByText(form.组合框_压缩等级, QStringLiteral("无压缩"));
    } else if (family == QLatin1String("amr")) {
        // The amr codecs get levels 0 to 7 with 5 selected; the speex codecs get 0 to 10 with 7
        // selected.
        AddNumberedLevels(form.组合框_压缩等级, 7, QStringLiteral("5"));
    } else if (family == QLatin1String("spe")) {
        AddNumberedLevels(form.组合框_压缩等级, 10, QStringLiteral("7"));
    }
}

}
