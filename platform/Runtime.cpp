/*
 * Keeps a list of exit routines and runs the program's entry routine inside an application object,
 * then the routines, then the sound stop.
 */
#include "Runtime.h"

#include "SoundPlayback.h"

#include <QApplication>

#include <vector>

namespace platform {

namespace {

std::vector<ExitRoutine>& ExitRoutines()
{
    // A function-local static, so routines can be registered before RunProgram runs.
    static std::vector<ExitRoutine> routines;
    return routines;
}

void RunExitRoutines()
{
    for (ExitRoutine routine : ExitRoutines())
        routine();
    ExitRoutines().clear();
}

}

int RunProgram(int argc, char** argv, int (*entryRoutine)())
{
    QApplication application(argc, argv);
    // The routines and StopAllSounds run while the application object still exists.
    const int result = entryRoutine();
    RunExitRoutines();
    StopAllSounds();
    return result;
}

void RegisterExitRoutine(ExitRoutine routine)
{
    ExitRoutines().push_back(routine);
}

}
