// Loads the engine library by path as a program does, speaks, shuts the engine down,
// unloads the library and then wakes every thread left in the process. Exits 0 when
// the process survives; a thread left in unmapped code crashes it instead.

#include "EngineApi.h"

#include <dirent.h>
#include <dlfcn.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

std::atomic<int> wakeUps = 0;

void onWakeUp(int)
{
    ++wakeUps;
}

template <typename Function>
Function* find(void* library, const char* name)
{
    return reinterpret_cast<Function*>(dlsym(library, name));
}

bool fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    return false;
}

bool speakOnce(void* library)
{
    const auto init = find<QTTSInitFunction>(library, "QTTSInit");
    const auto begin = find<QTTSSessionBeginFunction>(library, "QTTSSessionBegin");
    const auto put = find<QTTSTextPutFunction>(library, "QTTSTextPut");
    const auto get = find<QTTSAudioGetFunction>(library, "QTTSAudioGet");
    const auto end = find<QTTSSessionEndFunction>(library, "QTTSSessionEnd");
    const auto fini = find<QTTSFiniFunction>(library, "QTTSFini");
    if (!init || !begin || !put || !get || !end || !fini)
        return fail("an engine function is missing");
    if (init("server_url=localhost,appid=00000000") != 0)
        return fail("QTTSInit failed");
    std::int32_t error = 0;
    const char* sessionId = begin("tte=UTF8", &error);
    if (!sessionId)
        return fail("QTTSSessionBegin failed");
    constexpr std::string_view text = "Attention please.";
    if (put(sessionId, text.data(), static_cast<std::int32_t>(text.size()), "") != 0)
        return fail("QTTSTextPut failed");
    std::int32_t status = 0;
    std::size_t bytes = 0;
    while (status != SynthesisStatusDataEnded && error == 0) {
        std::int32_t length = 0;
        get(sessionId, &length, &status, &error);
        bytes += static_cast<std::size_t>(length);
    }
    if (error != 0 || bytes == 0)
        return fail("no audio came");
    return end(sessionId, "") == 0 && fini() == 0;
}

std::vector<pid_t> otherThreads()
{
    std::vector<pid_t> threads;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return threads;
    while (const dirent* task = readdir(tasks)) {
        const pid_t thread = std::atoi(task->d_name);
        if (thread > 0 && thread != gettid())
            threads.push_back(thread);
    }
    closedir(tasks);
    return threads;
}

} // namespace

int main(int argumentCount, char** arguments)
{
    if (argumentCount != 2) {
        std::fprintf(stderr, "usage: engine_unload_probe <path of libmsc.so>\n");
        return 2;
    }
    void* library = dlopen(arguments[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    if (!speakOnce(library))
        return 1;
    dlclose(library);

    // A signal with a handler takes each thread out of its wait and back into the code it waits in.
    struct sigaction action = {};
    action.sa_handler = onWakeUp;
    sigaction(SIGUSR1, &action, nullptr);
    const std::vector<pid_t> threads = otherThreads();
    for (const pid_t thread : threads)
        syscall(SYS_tgkill, getpid(), thread, SIGUSR1);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (wakeUps < static_cast<int>(threads.size()) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Time for each woken thread to run on past its handler.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::printf("%zu threads woken after unloading\n", threads.size());
    return 0;
}
