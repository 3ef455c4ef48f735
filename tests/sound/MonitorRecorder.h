#pragma once

#include "ToneDetector.h"

#include <QList>
#include <QProcess>
#include <QTemporaryFile>

#include <chrono>
#include <optional>

namespace soundtest {

// Records what the default sink plays, from its monitor through parec, as
// 16-bit samples at SampleRate into a temporary file: mixed to mono, or the
// sink's left and right as channels 0 and 1.
class MonitorRecorder
{
public:
    static constexpr int SampleRate = 8000;

    explicit MonitorRecorder(int channels = 1);
    ~MonitorRecorder();

    // Starts parec and waits until samples flow.
    bool start();

    // How many samples of each channel have been recorded so far.
    qint64 position() const;

    // Waits until the recording reaches the position; false when parec fell silent.
    bool waitUntil(qint64 position, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    QList<qint16> samplesFrom(qint64 position, int channel = 0) const;

    // Waits until the tone, recorded from the position on, has sounded for at
    // least the given seconds; nothing when it has not before the timeout.
    std::optional<ToneSpan> waitForTone(qint64 from, double frequency, double lastingSeconds = 0,
                                        std::chrono::milliseconds timeout = std::chrono::seconds(30),
                                        int channel = 0) const;
    // Waits until the tone, recorded from the position on, has sounded and then
    // been silent for the given seconds; nothing when it has not ended before the timeout.
    std::optional<ToneSpan> waitForToneToEnd(qint64 from, double frequency, double silentSeconds = 1.0,
                                             std::chrono::milliseconds timeout = std::chrono::seconds(30),
                                             int channel = 0) const;

private:
    // Waits until what was heard of the tone, and how many seconds were recorded, satisfy the condition.
    template <typename Condition>
    std::optional<ToneSpan> waitForHeard(qint64 from, double frequency, std::chrono::milliseconds timeout, int channel,
                                         Condition done) const;

    int m_channels = 1;
    QTemporaryFile m_file;
    QProcess m_parec;
};

}
