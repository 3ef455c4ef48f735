#pragma once

#include <span>

namespace engine {

// A voice as the voice list shows it and as the engine knows it (`vcn`).
struct Voice
{
    const char* displayText;
    const char* value;
};

// An engine type as the engine-type list shows it, its engine value (`ent`),
// its voices in list order and the display text of its default voice.
struct EngineType
{
    const char* displayText;
    const char* value;
    std::span<const Voice> voices;
    const char* defaultVoice;
};

// The three engine types in list order.
std::span<const EngineType> EngineTypes();

}
