#pragma once

#include <QList>

#include <optional>

namespace soundtest {

// Where a tone sounds in a recording, in seconds from the recording's first sample.
struct ToneSpan
{
    double start = 0;
    double end = 0;

    double length() const { return end - start; }
};

// The first to the last 20 ms window of the recording in which the tone is
// louder than a tenth of full scale; nothing when it never is.
std::optional<ToneSpan> FindTone(const QList<qint16>& samples, int sampleRate, double frequency);

// How much of what sounds within the span is the tone: near 1 for that pure tone,
// near 0 for a tone of another pitch or for noise.
double TonePurity(const QList<qint16>& samples, int sampleRate, double frequency, ToneSpan span);

}
