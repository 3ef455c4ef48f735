#pragma once

namespace desk {

// Opens the engine session for the current selections and keeps its identifier
// in SessionId (empty when none came back); returns the engine's error code.
int BeginSynthesisSession();

}
