#pragma once

// Shared helpers of the engine tests: a running engine, whole syntheses and audio measures.

#include "EngineErrors.h"
#include "MscLibrary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Names each case of a table by its place, so a case has the same name in every run.
struct CaseNumber
{
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return "case" + std::to_string(info.index);
    }
};

inline constexpr const char* validConfiguration
    = "server_url=dev.voicecloud.cn:80/index.htm,appid=5a1b2c3d,timeout=10000,"
      "coding_libs=speex.dll,max_text_size=2048";

inline constexpr const char* deskDefaultParameters
    = "ssm=1,ent=vivi21,vcn=viyping,spd=6,vol=8,ttp=text,tte=GB2312,bgs=0,aue=speex;7,"
      "auf=audio/L16;rate=16000";

// "你好，大家早上好" in UTF-8.
inline constexpr std::string_view greetingUtf8
    = "\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE5\xA4\xA7\xE5\xAE\xB6\xE6\x97\xA9\xE4\xB8\x8A\xE5\xA5\xBD";

inline constexpr std::int32_t code(EngineError error)
{
    return errorCode(error);
}

// Starts the engine for each test and shuts it down after.
class RunningEngine : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(QTTSInit(validConfiguration), 0); }
    void TearDown() override { QTTSFini(); }
};

// Everything a session handed out for one text.
struct Synthesis
{
    std::int32_t beginError = 0;
    std::int32_t putError = 0;
    std::int32_t audioError = 0;
    std::vector<std::int16_t> samples;
    int chunks = 0;
};

// About two thousand bytes of Chinese in UTF-8: a synthesis that keeps the worker busy a while.
std::string longChineseText();

// Opens a session, puts the text, polls until the end or an error, and ends the session.
Synthesis synthesize(const std::string& parameters, std::string_view text);

// Polls an open session until the end or an error; appends what comes.
std::int32_t collectAudio(const char* sessionId, std::vector<std::int16_t>& samples, int* chunks = nullptr);

std::vector<std::int16_t> samplesFromBytes(std::span<const char> bytes);
double rms(std::span<const std::int16_t> samples);
int peak(std::span<const std::int16_t> samples);
// RMS of the quietest stretch of the given length.
double quietestRms(std::span<const std::int16_t> samples, std::size_t window);
// Median fundamental frequency over the voiced stretches, 0 when none is voiced.
double medianPitch(std::span<const std::int16_t> samples, int sampleRate);
