/*
 * Implements the shared test helpers. synthesize runs one whole session through QTTSSessionBegin,
 * QTTSTextPut, collectAudio and QTTSSessionEnd. collectAudio polls QTTSAudioGet and turns each
 * chunk's little-endian byte pairs into 16-bit samples. rms, peak, quietestRms and medianPitch
 * then measure those samples, so tests can check for audible speech, quiet stretches or pitch. The
 * functions share no state, and each measure reads only the span it is given.
 */
#include "EngineTestSupport.h"

#include <algorithm>
#include <cmath>

std::string longChineseText()
{
    std::string text;
    // Appends the same fifteen bytes until the text reaches 2000 bytes: 134 rounds give 2010
    // bytes, and whole rounds never cut a UTF-8 sequence.
    while (text.size() < 2000)
        text += "\xE5\x90\x84\xE4\xBD\x8D\xE9\xA1\xBE\xE5\xAE\xA2\xEF\xBC\x8C"; // "各位顾客，"
    return text;
}

Synthesis synthesize(const std::string& parameters, std::string_view text)
{
    Synthesis synthesis;
    const char* sessionId = QTTSSessionBegin(parameters.c_str(), &synthesis.beginError);
    // When the session cannot open, only beginError is set; putError and audioError stay 0 and
    // samples stays empty.
    if (!sessionId)
        return synthesis;
    synthesis.putError = QTTSTextPut(sessionId, text.data(), static_cast<std::int32_t>(text.size()), "");
    if (synthesis.putError == 0)
        synthesis.audioError = collectAudio(sessionId, synthesis.samples, &synthesis.chunks);
    // The session is ended on every path after it opened, and the result of ending it is not
    // checked.
    QTTSSessionEnd(sessionId, "");
    return synthesis;
}

std::int32_t collectAudio(const char* sessionId, std::vector<std::int16_t>& samples, int* chunks)
{
    std::int32_t status = 0;
    std::int32_t error = 0;
    while (status != SynthesisStatusDataEnded) {
        std::int32_t length = 0;
        const void* chunk = QTTSAudioGet(sessionId, &length, &status, &error);
        // The first error stops polling at once; samples appended before it stay in the vector.
        if (error != 0)
            return error;
        if (chunk && length > 0) {
            EXPECT_EQ(length % 2, 0) << "a chunk holds whole 16-bit samples";
            const auto more = samplesFromBytes({static_cast<const char*>(chunk), static_cast<std::size_t>(length)});
            samples.insert(samples.end(), more.begin(), more.end());
            if (chunks)
                ++*chunks;
        }
    }
    return 0;
}

std::vector<std::int16_t> samplesFromBytes(std::span<const char> bytes)
{
    // Bytes are read as little-endian pairs, and an odd last byte is dropped: 0x34, 0x12 gives
    // 4660, and 0xFF, 0xFF gives -1.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto low = static_cast<std::uint8_t>(bytes[2 * i]);
        const auto high = static_cast<std::uint8_t>(bytes[2 * i + 1]);
        samples[i] = static_cast<std::int16_t>(low | (high << 8));
    }
    return samples;
}

double rms(std::span<const std::int16_t> samples)
{
    // An empty span gives 0 instead of dividing by zero; {3, -4} gives sqrt(12.5), about 3.54.
    if (samples.empty())
        return 0.0;
    double sum = 0.0;
    for (const auto sample : samples)
        sum += double(sample) * sample;
    return std::sqrt(sum / samples.size());
}

int peak(std::span<const std::int16_t> samples)
{
    int highest = 0;
    // Taking the absolute value as int lets -32768 count as 32768.
    for (const auto sample : samples)
        highest = std::max(highest, std::abs(int(sample)));
    return highest;
}

double quietestRms(std::span<const std::int16_t> samples, std::size_t window)
{
    // Starting from the whole span's RMS covers a window longer than the span. Windows overlap by
    // half: with 1000 samples and a window of 400, they start at 0, 200, 400 and 600.
    double quietest = rms(samples);
    for (std::size_t start = 0; start + window <= samples.size(); start += window / 2)
        quietest = std::min(quietest, rms(samples.subspan(start, window)));
    return quietest;
}

double medianPitch(std::span<const std::int16_t> samples, int sampleRate)
{
    // Autocorrelation over 40 ms frames; a frame counts when it is loud and clearly periodic.
    const std::size_t frame = sampleRate / 25;
    // At 16000 Hz a frame is 640 samples, and lags run from 32 (500 Hz) to 266 (about 60 Hz).
    const std::size_t shortestLag = sampleRate / 500;
    const std::size_t longestLag = sampleRate / 60;
    std::vector<double> pitches;
    // Each frame reads longestLag samples past its end, so every lagged product stays inside the
    // span.
    for (std::size_t start = 0; start + frame + longestLag <= samples.size(); start += frame / 2) {
        const auto x = samples.subspan(start, frame + longestLag);
        double energy = 0.0;
        for (std::size_t i = 0; i < frame; ++i)
            energy += double(x[i]) * x[i];
        // A frame is skipped as too quiet when its RMS is under 500.
        if (energy / frame < 500.0 * 500.0)
            continue;
        double best = 0.0;
        std::size_t bestLag = 0;
        for (std::size_t lag = shortestLag; lag <= longestLag; ++lag) {
            double correlation = 0.0;
            for (std::size_t i = 0; i < frame; ++i)
                correlation += double(x[i]) * x[i + lag];
            if (correlation > best) {
                best = correlation;
                bestLag = lag;
            }
        }
        // A frame counts only when its best correlation exceeds half its energy; a lag of 100 at
        // 16000 Hz gives 160 Hz.
        if (bestLag > 0 && best > 0.5 * energy)
            pitches.push_back(double(sampleRate) / bestLag);
    }
    if (pitches.empty())
        return 0.0;
    // With an even count, the upper of the two middle values is taken.
    std::nth_element(pitches.begin(), pitches.begin() + pitches.size() / 2, pitches.end());
    return pitches[pitches.size() / 2];
}
