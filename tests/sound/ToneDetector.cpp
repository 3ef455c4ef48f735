/*
 * Finds where one frequency sounds in a 16-bit mono recording, and how pure it is there. Each 20
 * ms window's amplitude at that frequency comes from a Goertzel filter; TonePurity sets the
 * amplitude over a span against that of a sine of equal loudness.
 */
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
    // The recurrence's last two states give the squared magnitude of the frequency's bin, about
    // A·count/2 for a sine of amplitude A, so 2·sqrt/count returns about A.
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

double RootMeanSquare(const qint16* samples, qsizetype count)
{
    double sum = 0;
    for (qsizetype i = 0; i < count; ++i)
        sum += (samples[i] / 32768.0) * (samples[i] / 32768.0);
    return count ? std::sqrt(sum / double(count)) : 0;
}

}

std::optional<ToneSpan> FindTone(const QList<qint16>& samples, int sampleRate, double frequency)
{
    const qsizetype window = qsizetype(sampleRate * WindowSeconds);
    std::optional<ToneSpan> span;
    // A tail shorter than a window is skipped, and quiet windows between loud ones do not split
    // the span: loud windows at 0.10 s and 0.50 s give 0.10 to 0.52 s.
    for (qsizetype first = 0; first + window <= samples.size(); first += window) {
        if (ToneAmplitude(samples.constData() + first, window, sampleRate, frequency) < LoudAmplitude)
            continue;
        const double start = double(first) / sampleRate;
        const double end = double(first + window) / sampleRate;
        span = span ? ToneSpan{span->start, end} : ToneSpan{start, end};
    }
    return span;
}

double TonePurity(const QList<qint16>& samples, int sampleRate, double frequency, ToneSpan span)
{
    // The first and last windows may hold only part of the tone.
    const qsizetype edge = qsizetype(sampleRate * WindowSeconds);
    // At 16000 Hz a span of 0.1 to 0.8 s keeps samples 1920 to 12480; fewer than one window's
    // worth left gives 0.
    const qsizetype first = qsizetype(span.start * sampleRate) + edge;
    const qsizetype last = std::min(qsizetype(span.end * sampleRate) - edge, samples.size());
    if (last - first < edge)
        return 0;
    const qint16* inner = samples.constData() + first;
    // A sine's amplitude is its root mean square times the square root of two.
    const double loudness = std::numbers::sqrt2 * RootMeanSquare(inner, last - first);
    return loudness > 0 ? ToneAmplitude(inner, last - first, sampleRate, frequency) / loudness : 0;
}

}
