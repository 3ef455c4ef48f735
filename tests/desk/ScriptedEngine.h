#pragma once

// An engine library whose answers a test scripts and whose calls it records.
// It is loaded through the program's own binding, by name, like the real one.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ScriptedChunk
{
    std::string bytes;
    std::int32_t status = 1;
    std::int32_t errorCode = 0;
    bool nullAddress = false;
    std::int32_t length = -1; // -1: the length of `bytes`
};

struct EngineCall
{
    std::string function;
    std::vector<std::string> arguments;
    std::int32_t length = 0; // the length handed to QTTSTextPut
};

struct ScriptedEngine
{
    std::int32_t initResult = 0;
    bool beginGivesSession = true;
    std::int32_t beginErrorCode = 0;
    std::int32_t textPutResult = 0;
    std::vector<ScriptedChunk> chunks;
    std::int32_t sessionEndResult = 0;
    std::int32_t finiResult = 0;
    // Runs inside every QTTSAudioGet, with the number of the poll from 0.
    std::function<void(int)> onAudioGet;
    // Runs inside QTTSInit.
    std::function<void()> onInit;

    std::vector<EngineCall> calls;
    int sessionsOpened = 0;
    std::size_t nextChunk = 0;
    std::string sessionText;
    std::string chunkText;

    std::vector<std::string> functionsCalled() const;
};

// The one scripted engine of the process; reset between tests.
ScriptedEngine& Script();
void ResetScript();
