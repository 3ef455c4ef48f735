#pragma once

namespace platform {

// Dispatches every window message that is waiting and returns when none is left.
void ProcessPendingMessages();

}
