#pragma once

// The session parameter text of QTTSSessionBegin and the settings read from it.

#include "EngineErrors.h"
#include "TextDecoder.h"
#include "VoiceCatalog.h"

#include <string_view>

struct SessionSettings
{
    const Voice* voice = &defaultVoice("vivi21");
    int speed = 5;  // 0 to 10; 5 is espeak-ng's normal rate
    int volume = 5; // 0 to 10
    bool ssml = false;
    TextEncoding encoding = TextEncoding::Auto;
    bool backgroundSound = false;
    int sampleRate = 16000; // 8000 or 16000
};

// Reads the keys ssm, ent, vcn, spd, vol, ttp, tte, bgs, aue and auf; a key left
// out keeps its default, and without ent the voice names its engine type.
EngineError parseSessionSettings(std::string_view text, SessionSettings& settings);
