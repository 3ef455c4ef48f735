#pragma once

namespace platform {

using ExitRoutine = void (*)();

// Brings the platform up (application object, window system), runs the
// program's entry routine, then shuts down: the exit routines in the order they
// were registered, then every sound still playing is stopped.
int RunProgram(int argc, char** argv, int (*entryRoutine)());

// Has the routine called once when the program ends normally.
void RegisterExitRoutine(ExitRoutine routine);

}
