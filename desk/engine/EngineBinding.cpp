/*
 * Binds the speech engine's six functions by name from a shared library at run time.
 * LoadEngineLibrary opens the library once, trying the program's directory before the system
 * search, and registers UnloadEngineLibrary to run at exit. Bound resolves each symbol at its
 * first use, keeps it in the matching field of bound, and ends the program through FatalError when
 * the library or the symbol cannot be found. Each exported wrapper only forwards its arguments to
 * the kept pointer.
 */
#include "EngineApi.h"
#include "EngineFunctions.h"

#include "FatalError.h"
#include "RunDirectory.h"
#include "Runtime.h"

#include <QFile>

#include <dlfcn.h>

namespace engine {

namespace {

// Stays null until the first successful load and is null again after an unload.
void* engineLibrary = nullptr;

// Each function as found at its first call.
struct BoundFunctions
{
    QTTSInitFunction* init = nullptr;
    QTTSSessionBeginFunction* sessionBegin = nullptr;
    QTTSTextPutFunction* textPut = nullptr;
    QTTSAudioGetFunction* audioGet = nullptr;
    QTTSSessionEndFunction* sessionEnd = nullptr;
    QTTSFiniFunction* fini = nullptr;
} bound;

void UnloadEngineLibrary()
{
    if (engineLibrary)
        dlclose(engineLibrary);
    engineLibrary = nullptr;
    // The kept pointers point into the closed library, so they are cleared; a later call would
    // load the library and bind again.
    bound = {};
}

// The program's directory first, then the system's own search.
void* LoadEngineLibrary()
{
    if (!engineLibrary) {
        const QString besideProgram = platform::RunDirectory() + QLatin1Char('/') + QLatin1String(EngineLibraryName);
        // RTLD_NOW resolves the library's own symbols at load time, so unmet dependencies fail
        // here rather than in the middle of a call. RTLD_LOCAL keeps its symbols out of the global
        // scope. encodeName converts the path to the local file-name encoding.
        engineLibrary = dlopen(QFile::encodeName(besideProgram).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!engineLibrary)
            engineLibrary = dlopen(EngineLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (engineLibrary)
            platform::RegisterExitRoutine(UnloadEngineLibrary);
    }
    return engineLibrary;
}

[[noreturn]] void FunctionNotFound(const char* name)
{
    platform::FatalError(QStringLiteral("无法找到指定DLL库文件“%1”中的输出命令“%2”")
                             .arg(QLatin1String(EngineLibraryName), QLatin1String(name)));
}

// Finds the function at its first call and keeps it for later calls.
template <typename Function>
Function* Bound(Function*& kept, const char* name)
{
    if (!kept) {
        void* library = LoadEngineLibrary();
        // A library that failed to load and a missing symbol both lead to FunctionNotFound.
        void* found = library ? dlsym(library, name) : nullptr;
        if (!found)
            FunctionNotFound(name);
        // dlsym gives a void*, and POSIX allows converting it to a function pointer.
        kept = reinterpret_cast<Function*>(found);
    }
    return kept;
}

}

std::int32_t QTTSInit(const char* configuration)
{
    return Bound(bound.init, "QTTSInit")(configuration);
}

const char* QTTSSessionBegin(const char* parameters, std::int32_t* errorCode)
{
    return Bound(bound.sessionBegin, "QTTSSessionBegin")(parameters, errorCode);
}

std::int32_t QTTSTextPut(const char* sessionId, const char* text, std::int32_t length, const char* parameters)
{
    return Bound(bound.textPut, "QTTSTextPut")(sessionId, text, length, parameters);
}

const void* QTTSAudioGet(const char* sessionId, std::int32_t* length, std::int32_t* synthesisStatus,
                         std::int32_t* errorCode)
{
    return Bound(bound.audioGet, "QTTSAudioGet")(sessionId, length, synthesisStatus, errorCode);
}

std::int32_t QTTSSessionEnd(const char* sessionId, const char* hints)
{
    return Bound(bound.sessionEnd, "QTTSSessionEnd")(sessionId, hints);
}

std::int32_t QTTSFini()
{
    return Bound(bound.fini, "QTTSFini")();
}

void BindQTTSInit()
{
    // Lets the program fail at startup, rather than at the first synthesis, when the library or
    // QTTSInit is missing.
    Bound(bound.init, "QTTSInit");
}

}
