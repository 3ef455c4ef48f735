#pragma once

#include "WindowFramework.h"

#include <QByteArray>

namespace desk {

// The identifier of the session that the last start opened, as the desk's own
// copy; empty until a session opens and after an opening that gave none.
extern QByteArray SessionId;

// Brings the main window up, runs its message loop and returns 0.
int ProgramEntry();

// The handlers the main window's events are bound to.
platform::WindowEvents MainWindowEvents();

void InitGlobals();
void ReleaseGlobals();
void OnMainWindowCreated();
void OnMainWindowClosing();
int EndSynthesisSession();
int FinishEngine();

}
