#include "ToneDetector.h"

#include <cmath>
#include <numbers>

namespace soundtest {

namespace {

constexpr double WindowSeconds = 0.02;
constexpr double LoudAmplitude = 0.1;

// Amplitude of one frequency in a window, relative to full scale (Goertzel).
double ToneAmplitude(const qint16* samples, qsizetype count, int sampleRate, double frequency)
{
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency / sampleRate);
    double previous = 0;
    double beforePrevious = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const double current = samples[i] / 32768.0 + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    const double power
        = previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
    return 2 * std::sqrt(std::max(power, 0.0)) / double(count);
}

}

std::optional<ToneSpan> FindTone(const QList<qint16>& samples, int sampleRate, double frequency)
{
    const qsizetype window = qsizetype(sampleRate * WindowSeconds);
    std::optional<ToneSpan> span;
    for (qsizetype first = 0; first + window <= samples.size(); first += window) {
        if (ToneAmplitude(samples.constData() + first, window, sampleRate, frequency) < LoudAmplitude)
            continue;
        const double start = double(first) / sampleRate;
        const double end = double(first + window) / sampleRate;
        span = span ? ToneSpan{span->start, end} : ToneSpan{start, end};
    }
    return span;
}

}
