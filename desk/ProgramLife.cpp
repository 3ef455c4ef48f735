#include "ProgramLife.h"

#include "MainForm.h"
#include "SettingLists.h"
#include "SynthesisStart.h"

#include "EngineConfiguration.h"
#include "EngineFunctions.h"

#include "CodePage.h"
#include "Runtime.h"

#include <cstdio>

namespace desk {

QByteArray SessionId;

namespace {

// Starts the engine with the configuration text; a setting that is missing or
// malformed never reaches the engine and counts as a failed start.
int StartEngine()
{
    QStringList problems;
    const std::optional<engine::EngineSettings> settings = engine::ReadEngineSettings(&problems);
    if (!settings) {
        for (const QString& problem : problems)
            std::fprintf(stderr, "%s\n", qPrintable(problem));
        // Bound all the same, so a missing library shows now and not at closing.
        engine::BindQTTSInit();
        return -1;
    }
    return engine::QTTSInit(engine::EngineConfigurationText(*settings).constData());
}

}

int ProgramEntry()
{
    InitGlobals();
    platform::RegisterExitRoutine(ReleaseGlobals);
    const std::unique_ptr<platform::MainWindow> window = platform::LoadMainWindow(MainWindowEvents());
    platform::RunMessageLoop();
    return 0;
}

platform::WindowEvents MainWindowEvents()
{
    return {
        .created = OnMainWindowCreated,
        .closing = OnMainWindowClosing,
        .startSynthesisClicked = OnStartSynthesisClicked,
        .restoreDefaultsClicked = OnRestoreDefaultsClicked,
        .engineTypeSelected = OnEngineTypeSelected,
        .audioCodecSelected = OnAudioCodecSelected,
    };
}

void InitGlobals()
{
    // SessionId starts empty; nothing else to set up.
}

void ReleaseGlobals()
{
    SessionId = QByteArray();
}

void OnMainWindowCreated()
{
    FillSettingLists();
    platform::ShowWindow(platform::CurrentMainWindow());
    const int started = StartEngine();
    ShowStatus(started == 0 ? QStringLiteral("已成功连接服务器") : QStringLiteral("初始化失败"));
}

void OnMainWindowClosing()
{
    if (EndSynthesisSession() == 0)
        FinishEngine();
}

int EndSynthesisSession()
{
    if (SessionId.isEmpty())
        return 0;
    return engine::QTTSSessionEnd(SessionId.constData(), platform::ToCodePage(QStringLiteral("正常关闭")).constData());
}

int FinishEngine()
{
    return engine::QTTSFini();
}

}
