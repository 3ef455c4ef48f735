#pragma once

// The configuration text of QTTSInit and the settings the engine honours from it.

#include "EngineErrors.h"

#include <chrono>
#include <cstdint>
#include <string_view>

struct EngineConfiguration
{
    // Longest a synthesis may run, from the moment the worker begins it to its last sample;
    // time spent queued behind other sessions does not count.
    std::chrono::milliseconds timeout{10000};
    // Most bytes a text put may hand over.
    std::int32_t maxTextSize = 2048;
};

// Reads "server_url=<host>[:port][/path],appid=<8 of 0-9a-f>[,timeout=<ms>]
// [,coding_libs=<name>][,max_text_size=<bytes>]", keys in any order.
EngineError parseEngineConfiguration(std::string_view text, EngineConfiguration& configuration);
