/*
 * Records what the default sink plays by running parec on its monitor into a temporary file, then
 * reads that file back to find and time a tone. Each frame holds one 16-bit little-endian sample
 * per channel at SampleRate, so the file size gives the position in frames. start must succeed
 * before the waiting functions are used, and they work by polling: they re-read the file from a
 * given position, run FindTone on one channel, and test the result until a condition holds, the
 * timeout passes or parec stops.
 */
#include "MonitorRecorder.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>
#include <QtEndian>

namespace soundtest {

MonitorRecorder::MonitorRecorder(int channels)
    : m_channels(channels)
{ }

MonitorRecorder::~MonitorRecorder()
{
    // A recorder that never started, or whose parec already ended, has nothing to stop.
    if (m_parec.state() == QProcess::NotRunning)
        return;
    m_parec.terminate();
    if (!m_parec.waitForFinished(3000))
        m_parec.kill();
    // After a kill the process is still waited for, so that it is reaped before the QProcess goes
    // away.
    m_parec.waitForFinished(3000);
}

bool MonitorRecorder::start()
{
    if (!m_file.open())
        return false;
    m_parec.setStandardOutputFile(m_file.fileName());
    m_parec.setStandardInputFile(QProcess::nullDevice());
    m_parec.start("parec",
                  {"--device=@DEFAULT_MONITOR@",
                   "--raw",
                   "--format=s16le",
                   QString("--rate=%1").arg(SampleRate),
                   QString("--channels=%1").arg(m_channels),
                   "--latency-msec=20"});
    // An idle null sink may take up to two seconds to hand out its first block.
    return m_parec.waitForStarted() && waitUntil(1, std::chrono::seconds(5));
}

qint64 MonitorRecorder::position() const
{
    // A stereo frame takes 4 bytes, so an 8000-byte file is at frame 2000, one second at 8000 Hz.
    return QFileInfo(m_file.fileName()).size() / (2 * m_channels);
}

bool MonitorRecorder::waitUntil(qint64 target, std::chrono::milliseconds timeout) const
{
    const QDeadlineTimer deadline(timeout);
    while (position() < target) {
        if (deadline.hasExpired() || m_parec.state() != QProcess::Running)
            return false;
        // Polls the file size, since parec writes into the file and gives no other signal.
        QThread::msleep(10);
    }
    return true;
}

QList<qint16> MonitorRecorder::samplesFrom(qint64 position, int channel) const
{
    const qint64 frameSize = 2 * m_channels;
    QFile file(m_file.fileName());
    if (!file.open(QIODevice::ReadOnly) || !file.seek(position * frameSize))
        return {};
    const QByteArray bytes = file.readAll();
    // Whole frames only: a frame parec has only half written is left for the next read.
    QList<qint16> samples(bytes.size() / frameSize);
    for (qsizetype i = 0; i < samples.size(); ++i)
        samples[i] = qFromLittleEndian<qint16>(bytes.constData() + i * frameSize + 2 * channel);
    return samples;
}

template <typename Condition>
std::optional<ToneSpan> MonitorRecorder::waitForHeard(qint64 from, double frequency, std::chrono::milliseconds timeout,
                                                      int channel, Condition done) const
{
    const QDeadlineTimer deadline(timeout);
    while (true) {
        const QList<qint16> samples = samplesFrom(from, channel);
        const std::optional<ToneSpan> tone = FindTone(samples, SampleRate, frequency);
        // The second argument is how many seconds were recorded from the position on, for example
        // 16000 samples giving 2.0 seconds.
        if (tone && done(*tone, double(samples.size()) / SampleRate))
            return tone;
        // The deadline is checked after the condition, so a tone already complete when time runs
        // out is still returned.
        if (deadline.hasExpired() || m_parec.state() != QProcess::Running)
            return std::nullopt;
        QThread::msleep(20);
    }
}

std::optional<ToneSpan> MonitorRecorder::waitForTone(qint64 from, double frequency, double lastingSeconds,
                                                     std::chrono::milliseconds timeout, int channel) const
{
    return waitForHeard(from, frequency, timeout, channel, [lastingSeconds](ToneSpan tone, double) {
        return tone.length() >= lastingSeconds;
    });
}

std::optional<ToneSpan> MonitorRecorder::waitForToneToEnd(qint64 from, double frequency, double silentSeconds,
                                                          std::chrono::milliseconds timeout, int channel) const
{
    return waitForHeard(from, frequency, timeout, channel, [silentSeconds](ToneSpan tone, double recorded) {
        // For a tone ending at 1.2 s with a silence of 1.0 s, at least 2.2 s must be recorded,
        // which is 17600 samples.
        return recorded >= tone.end + silentSeconds;
    });
}

}
