#pragma once

// The engine types and voices the session parameters name, and how espeak-ng speaks each.

#include <string_view>

struct Voice
{
    std::string_view name;        // vcn
    std::string_view engine;      // ent
    std::string_view espeakVoice; // language and variant, "language+variant"
    int pitch = 50;               // espeak-ng pitch, 0 to 100
    int pitchRange = 50;          // espeak-ng intonation range, 0 to 100
};

bool isEngineType(std::string_view engine);
const Voice* findVoice(std::string_view name);
const Voice& defaultVoice(std::string_view engine);
