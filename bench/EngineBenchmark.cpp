// Measures the bundled engine on a 2,000-byte Chinese text, side by side with
// bare espeak-ng on the same text: real-time factor, time to the first chunk,
// the first chunk while another caller has stopped polling, peak memory above
// idle, and the time to refuse texts of 100,000 keys. Every measurement runs in
// a process of its own, since espeak-ng keeps global state.

#include "MscLibrary.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <iconv.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Rounds alternate bare espeak-ng and the engine; each process times a few syntheses and keeps its best.
constexpr int rounds = 9;
constexpr int synthesesPerProcess = 3;
constexpr std::size_t textBytes = 2000;
constexpr const char* configuration = "server_url=localhost:80/index.htm,appid=5a1b2c3d,timeout=60000,"
                                      "coding_libs=speex.dll,max_text_size=2048";
// The desk's default voice at normal speed, and the espeak-ng settings it stands for.
constexpr const char* sessionParameters = "ssm=1,ent=vivi21,vcn=viyping,spd=5,vol=5,ttp=text,tte=GB2312,bgs=0,"
                                          "aue=speex;7,auf=audio/L16;rate=16000";
constexpr const char* espeakVoice = "cmn+f1";

struct Measurement
{
    double seconds = 0.0;      // wall time of the synthesis
    double audioSeconds = 0.0; // length of the audio made
    double firstChunkMilliseconds = 0.0;
    double peakAboveIdleMiB = 0.0;
    double configurationRefusalMilliseconds = 0.0;
    double parametersRefusalMilliseconds = 0.0;

    double realTimeFactor() const { return seconds / audioSeconds; }
};

std::string convert(const std::string& text, const char* from, const char* to)
{
    iconv_t converter = iconv_open(to, from);
    std::string output(text.size() * 4, '\0');
    char* input = const_cast<char*>(text.data());
    std::size_t inputLeft = text.size();
    char* outputAt = output.data();
    std::size_t outputLeft = output.size();
    iconv(converter, &input, &inputLeft, &outputAt, &outputLeft);
    iconv_close(converter);
    output.resize(output.size() - outputLeft);
    return output;
}

// A shop's clearance-sale call, repeated to 2,000 bytes of GB2312.
std::string chineseText()
{
    const std::string call = convert(
        "各位顾客请注意，本店今日清仓大甩卖，全场商品一律五折起，欢迎选购。数量有限，售完即止！", "UTF-8", "GB18030");
    std::string text;
    while (text.size() < textBytes)
        text += call;
    text.resize(textBytes); // every character is two bytes, so this cuts between characters
    return text;
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

long statusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::strlen(field)));
    }
    return 0;
}

void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Bare espeak-ng ------------------------------------------------------------

std::size_t espeakSamples = 0;

int countSamples(short*, int count, espeak_EVENT*)
{
    espeakSamples += static_cast<std::size_t>(std::max(count, 0));
    return 0;
}

void speakBare(const std::string& utf8)
{
    espeakSamples = 0;
    espeak_ng_Synthesize(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
}

Measurement measureBareEspeak(const std::string& gbText)
{
    espeak_ng_InitializePath(nullptr);
    espeak_ng_Initialize(nullptr);
    espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 50, nullptr);
    espeak_SetSynthCallback(countSamples);
    espeak_ng_SetVoiceByName(espeakVoice);
    espeak_ng_SetParameter(espeakRATE, 175, 0);
    espeak_ng_SetParameter(espeakVOLUME, 50, 0);
    espeak_ng_SetParameter(espeakPITCH, 55, 0);
    espeak_ng_SetParameter(espeakRANGE, 90, 0);
    const std::string utf8 = convert(gbText, "GB18030", "UTF-8");
    speakBare(utf8.substr(0, 300)); // warm-up: loads the voice

    Measurement best;
    for (int i = 0; i < synthesesPerProcess; ++i) {
        const auto start = Clock::now();
        speakBare(utf8);
        const Measurement measurement{secondsSince(start), double(espeakSamples) / espeak_ng_GetSampleRate()};
        if (i == 0 || measurement.seconds < best.seconds)
            best = measurement;
    }
    return best;
}

// The engine ----------------------------------------------------------------

// Polls until the first chunk comes; the milliseconds since `start`.
double waitForFirstChunk(const char* sessionId, Clock::time_point start)
{
    std::int32_t status = 0;
    std::int32_t error = 0;
    while (status != SynthesisStatusDataEnded && error == 0) {
        std::int32_t length = 0;
        if (QTTSAudioGet(sessionId, &length, &status, &error) && length > 0)
            break;
    }
    return secondsSince(start) * 1000.0;
}

Measurement speakWithEngine(const std::string& text)
{
    std::int32_t error = 0;
    const char* sessionId = QTTSSessionBegin(sessionParameters, &error);
    Measurement measurement;
    std::size_t bytes = 0;
    const auto start = Clock::now();
    QTTSTextPut(sessionId, text.data(), static_cast<std::int32_t>(text.size()), "");
    std::int32_t status = 0;
    while (status != SynthesisStatusDataEnded && error == 0) {
        std::int32_t length = 0;
        const void* chunk = QTTSAudioGet(sessionId, &length, &status, &error);
        if (chunk && length > 0) {
            if (bytes == 0)
                measurement.firstChunkMilliseconds = secondsSince(start) * 1000.0;
            bytes += static_cast<std::size_t>(length);
        }
    }
    measurement.seconds = secondsSince(start);
    measurement.audioSeconds = double(bytes) / (2 * 16000);
    QTTSSessionEnd(sessionId, "");
    return measurement;
}

// Starts the engine and speaks the beginning of the text once, which loads the voice.
void startWarmEngine(const std::string& text)
{
    QTTSInit(configuration);
    speakWithEngine(text.substr(0, 300));
}

Measurement measureEngine(const std::string& text)
{
    startWarmEngine(text);
    Measurement best;
    for (int i = 0; i < synthesesPerProcess; ++i) {
        const Measurement measurement = speakWithEngine(text);
        if (i == 0 || measurement.seconds < best.seconds)
            best = measurement;
    }
    QTTSFini();
    return best;
}

// The first synthesis after start-up, as the desk meets it, with the memory it takes.
Measurement measureEngineMemory(const std::string& text)
{
    QTTSInit(configuration);
    const long idleKiB = statusKiB("VmRSS:");
    resetPeakMemory();
    Measurement measurement = speakWithEngine(text);
    measurement.peakAboveIdleMiB = double(statusKiB("VmHWM:") - idleKiB) / 1024.0;
    QTTSFini();
    return measurement;
}

// A caller takes the first chunk of the text and stops polling; the time from a second caller's
// text put to its first chunk, which the worker can give only after it has made the first text.
Measurement measureBehindStalledCaller(const std::string& text)
{
    startWarmEngine(text);
    std::int32_t error = 0;
    const char* stalled = QTTSSessionBegin(sessionParameters, &error);
    QTTSTextPut(stalled, text.data(), static_cast<std::int32_t>(text.size()), "");
    waitForFirstChunk(stalled, Clock::now());
    // Long enough for the stalled session's read-ahead to fill and the worker to wait on it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    const char* waiting = QTTSSessionBegin(sessionParameters, &error);
    Measurement measurement;
    const auto start = Clock::now();
    QTTSTextPut(waiting, text.data(), static_cast<std::int32_t>(text.size()), "");
    measurement.firstChunkMilliseconds = waitForFirstChunk(waiting, start);
    QTTSFini();
    return measurement;
}

// The time the worker needs for the whole text when nobody polls it: its caller puts it and a
// second caller queues a short text right behind, which comes as soon as the worker is free.
Measurement measureUnpolledText(const std::string& text)
{
    startWarmEngine(text);
    std::int32_t error = 0;
    const char* unpolled = QTTSSessionBegin(sessionParameters, &error);
    const char* next = QTTSSessionBegin(sessionParameters, &error);
    Measurement measurement;
    const auto start = Clock::now();
    QTTSTextPut(unpolled, text.data(), static_cast<std::int32_t>(text.size()), "");
    QTTSTextPut(next, text.data(), 2, "");
    measurement.seconds = waitForFirstChunk(next, start) / 1000.0;
    QTTSFini();
    return measurement;
}

// A text of 100,000 distinct keys after valid ones.
std::string withManyKeys(const std::string& valid)
{
    std::string text = valid;
    for (int key = 0; key < 100000; ++key)
        text += ",key" + std::to_string(key) + "=1";
    return text;
}

Measurement measureKeyRefusal()
{
    const std::string manyKeysConfiguration = withManyKeys(configuration);
    const std::string manyKeysParameters = withManyKeys(sessionParameters);
    Measurement fastest{0.0, 0.0, 0.0, 0.0, 1e9, 1e9};
    for (int i = 0; i < synthesesPerProcess; ++i) {
        auto start = Clock::now();
        QTTSInit(manyKeysConfiguration.c_str());
        fastest.configurationRefusalMilliseconds
            = std::min(fastest.configurationRefusalMilliseconds, secondsSince(start) * 1000.0);
        QTTSInit(configuration);
        std::int32_t error = 0;
        start = Clock::now();
        QTTSSessionBegin(manyKeysParameters.c_str(), &error);
        fastest.parametersRefusalMilliseconds
            = std::min(fastest.parametersRefusalMilliseconds, secondsSince(start) * 1000.0);
        QTTSFini();
    }
    return fastest;
}

// Runs the measurement in a child process and reads its result back.
Measurement inChildProcess(const std::function<Measurement()>& measure)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        const Measurement measurement = measure();
        const bool written = write(pipeEnds[1], &measurement, sizeof measurement) == sizeof measurement;
        _exit(written ? 0 : 1);
    }
    close(pipeEnds[1]);
    Measurement measurement;
    const bool read = ::read(pipeEnds[0], &measurement, sizeof measurement) == sizeof measurement;
    close(pipeEnds[0]);
    waitpid(child, nullptr, 0);
    return read ? measurement : Measurement{};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main()
{
    const std::string text = chineseText();
    std::vector<double> bareFactors, engineFactors, ratios, firstChunks, engineSeconds, unpolledSeconds,
        stalledFirstChunks;
    double bestBare = 1.0, bestEngine = 1.0;
    double audioSeconds = 0.0;
    for (int round = 0; round < rounds; ++round) {
        const Measurement bare = inChildProcess([&] { return measureBareEspeak(text); });
        const Measurement engine = inChildProcess([&] { return measureEngine(text); });
        bareFactors.push_back(bare.realTimeFactor());
        engineFactors.push_back(engine.realTimeFactor());
        ratios.push_back(engine.realTimeFactor() / bare.realTimeFactor());
        firstChunks.push_back(engine.firstChunkMilliseconds);
        engineSeconds.push_back(engine.seconds);
        bestBare = std::min(bestBare, bare.realTimeFactor());
        bestEngine = std::min(bestEngine, engine.realTimeFactor());
        audioSeconds = engine.audioSeconds;
    }
    const Measurement cold = inChildProcess([&] { return measureEngineMemory(text); });
    for (int round = 0; round < rounds; ++round) {
        const Measurement unpolled = inChildProcess([&] { return measureUnpolledText(text); });
        unpolledSeconds.push_back(unpolled.seconds);
        const Measurement behind = inChildProcess([&] { return measureBehindStalledCaller(text); });
        stalledFirstChunks.push_back(behind.firstChunkMilliseconds);
    }
    const Measurement refusal = inChildProcess(measureKeyRefusal);

    std::printf("Text: %zu bytes of Chinese (GB2312), %.1f s of speech at 16000 Hz; %d rounds, best of %d in each\n",
                text.size(),
                audioSeconds,
                rounds,
                synthesesPerProcess);
    std::printf("Real-time factor, bare espeak-ng:          %.5f\n", median(bareFactors));
    std::printf("Real-time factor, engine:                  %.5f\n", median(engineFactors));
    std::printf("Engine / bare espeak-ng (goal <= 1.10):    %.3f median of rounds, %.3f best against best\n",
                median(ratios),
                bestEngine / bestBare);
    std::printf("Text put to first chunk (goal <= 50 ms):   %.1f ms, first synthesis after QTTSInit %.1f ms\n",
                median(firstChunks),
                cold.firstChunkMilliseconds);
    std::printf("Whole text with nobody polling, then the next session's first chunk: %.1f ms (polled: %.1f ms)\n",
                median(unpolledSeconds) * 1000.0,
                median(engineSeconds) * 1000.0);
    std::printf("First chunk behind a caller that stopped polling (goal <= %.0f ms, that time + 50 ms):\n"
                "                                           %.1f ms median, %.1f ms at most\n",
                median(unpolledSeconds) * 1000.0 + 50.0,
                median(stalledFirstChunks),
                *std::max_element(stalledFirstChunks.begin(), stalledFirstChunks.end()));
    std::printf("Peak memory above idle (goal <= 16 MiB):   %.1f MiB\n", cold.peakAboveIdleMiB);
    std::printf("Refusing 100,000 keys:                     QTTSInit %.2f ms, QTTSSessionBegin %.2f ms\n",
                refusal.configurationRefusalMilliseconds,
                refusal.parametersRefusalMilliseconds);
    return 0;
}
