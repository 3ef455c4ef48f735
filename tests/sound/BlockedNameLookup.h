#pragma once

#include <chrono>

namespace soundtest {

// A host name whose lookups can be held, as by a name server that takes the
// query and never answers. The test program that links this file defines
// getaddrinfo, which every library of the process then calls in place of the C
// library's; every other name is looked up as usual. Its program must export
// getaddrinfo and asyncns_free.
inline constexpr char BlockedHostName[] = "never-answered.invalid";

// From now on, lookups of the name wait until released.
void BlockLookups();
// Ends every held lookup, and every later one, with "no such host".
void ReleaseLookups();

// Waits until a lookup of the name is held; false when none was before the timeout.
bool WaitForHeldLookup(std::chrono::milliseconds timeout);
// Waits until libpulse lets go of a name resolver while a lookup is held, as it
// does when it gives up a connection whose name it is still looking up.
bool WaitForResolverLetGo(std::chrono::milliseconds timeout);

}
