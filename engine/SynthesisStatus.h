#pragma once

// The synthesis status that QTTSAudioGet reports beside every chunk.

#include "EngineApi.h"

#include <cstdint>

inline constexpr std::int32_t SynthesisStatusStillHasData = 1;
// Also reported with every error, so that a caller polling for the end stops.
inline constexpr std::int32_t SynthesisStatusEnded = SynthesisStatusDataEnded;
