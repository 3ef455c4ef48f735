/*
 * Holds lookups of one host name inside getaddrinfo until the test releases them, and notes when
 * libpulse frees its resolver while such a lookup is held. The interposed getaddrinfo and
 * asyncns_free share a single mutex-guarded state with the waiting functions: BlockLookups arms
 * the state, a held lookup raises the count and wakes waiters, and ReleaseLookups wakes every held
 * lookup so that it returns "no such host". Every other host name and every other resolver goes on
 * to the next definition in the dynamic linker's search order.
 */
#include "BlockedNameLookup.h"

#include <dlfcn.h>
#include <netdb.h>

#include <condition_variable>
#include <cstring>
#include <mutex>

namespace soundtest {

namespace {

struct Lookups
{
    std::mutex mutex;
    std::condition_variable changed;
    // While set, each lookup of the blocked name waits in Hold; once cleared, later lookups of it
    // return at once.
    bool blocking = false;
    // The number of lookups currently waiting in Hold.
    int held = 0;
    // Set only by a resolver freed while a lookup is held, and cleared again by BlockLookups.
    bool resolverLetGo = false;
};

Lookups& State()
{
    // Never destroyed: a lookup still held at exit waits on it.
    static auto* lookups = new Lookups;
    return *lookups;
}

template <typename Condition>
bool WaitFor(std::chrono::milliseconds timeout, Condition condition)
{
    std::unique_lock locked(State().mutex);
    // With a predicate, wait_for returns that predicate's value at the timeout, so false means the
    // condition was never met.
    return State().changed.wait_for(locked, timeout, condition);
}

// Holds a lookup of the blocked name until it is released.
void Hold()
{
    Lookups& lookups = State();
    std::unique_lock locked(lookups.mutex);
    ++lookups.held;
    // Wakes WaitForHeldLookup, which waits for the count to rise.
    lookups.changed.notify_all();
    lookups.changed.wait(locked, [&] { return !lookups.blocking; });
    --lookups.held;
}

}

void BlockLookups()
{
    const std::lock_guard locked(State().mutex);
    State().blocking = true;
    // Clears a mark left by an earlier test so that WaitForResolverLetGo waits for a new one.
    State().resolverLetGo = false;
}

void ReleaseLookups()
{
    const std::lock_guard locked(State().mutex);
    State().blocking = false;
    State().changed.notify_all();
}

bool WaitForHeldLookup(std::chrono::milliseconds timeout)
{
    return WaitFor(timeout, [] { return State().held > 0; });
}

bool WaitForResolverLetGo(std::chrono::milliseconds timeout)
{
    return WaitFor(timeout, [] { return State().resolverLetGo; });
}

}

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** result)
{
    if (node && std::strcmp(node, soundtest::BlockedHostName) == 0) {
        soundtest::Hold();
        // Held or not, the blocked name never resolves.
        return EAI_NONAME;
    }
    using Lookup = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
    // Looked up once and kept: the C library's definition, found past this one in the search
    // order.
    static const auto next = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "getaddrinfo"));
    return next(node, service, hints, result);
}

// libasyncns's, which libpulse calls to let go of the resolver thread that runs its lookups.
extern "C" void asyncns_free(void* resolver)
{
    {
        soundtest::Lookups& lookups = soundtest::State();
        const std::lock_guard locked(lookups.mutex);
        // Only a resolver freed during a held lookup counts, so freeing resolvers at any other
        // time sets nothing.
        if (lookups.held > 0) {
            lookups.resolverLetGo = true;
            lookups.changed.notify_all();
        }
    }
    using LetGo = void (*)(void*);
    static const auto next = reinterpret_cast<LetGo>(dlsym(RTLD_NEXT, "asyncns_free"));
    next(resolver);
}
