// The program over a scripted engine whose every synthesis returns a short tone.
// The start button is clicked as fast as the window allows and the window is
// closed while the clicks still come, so at exit some sounds are still queued,
// some are opening their streams, some play and some drain.

#include "ScriptedEngine.h"

#include "MainForm.h"
#include "ProgramLife.h"

#include "EngineApi.h"
#include "EngineConfiguration.h"

#include "Runtime.h"
#include "WaveImages.h"

#include <QPushButton>
#include <QTimer>

namespace {

using namespace std::chrono_literals;

// A click every few milliseconds with sounds about as long as all the clicks together:
// at the close, the first sounds drain while the last ones are still being set up.
constexpr auto ClickInterval = 2ms;
constexpr int ClicksBeforeClosing = 100;
constexpr int ToneMilliseconds = 300;

int clicks = 0;

void ClickStart()
{
    if (platform::CurrentMainWindow().isClosed())
        return;
    // Every synthesis gets the same tone again.
    Script().nextChunk = 0;
    Script().calls.clear();
    ++clicks;
    desk::Form().按钮_开始合成->click();
    // The close waits its turn among the clicks that still come.
    if (clicks == ClicksBeforeClosing)
        QTimer::singleShot(0, [] { platform::CurrentMainWindow().close(); });
}

int ClickThenClose()
{
    QTimer clicker;
    QObject::connect(&clicker, &QTimer::timeout, ClickStart);
    clicker.start(ClickInterval);
    return desk::ProgramEntry();
}

}

int main(int argc, char** argv)
{
    qputenv(engine::HostVariable, "localhost");
    qputenv(engine::AppIdVariable, "00000000");
    const soundtest::PcmLayout layout{1, 16000, 16};
    Script().chunks = {{soundtest::Tone(layout, 600, ToneMilliseconds).toStdString(), SynthesisStatusDataEnded}};
    return platform::RunProgram(argc, argv, ClickThenClose);
}
