#include "MonitorRecorder.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>
#include <QtEndian>

namespace soundtest {

MonitorRecorder::~MonitorRecorder()
{
    if (m_parec.state() == QProcess::NotRunning)
        return;
    m_parec.terminate();
    if (!m_parec.waitForFinished(3000))
        m_parec.kill();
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
                   "--channels=1",
                   "--latency-msec=20"});
    // An idle null sink may take up to two seconds to hand out its first block.
    return m_parec.waitForStarted() && waitUntil(1, std::chrono::seconds(5));
}

qint64 MonitorRecorder::position() const
{
    return QFileInfo(m_file.fileName()).size() / 2;
}

bool MonitorRecorder::waitUntil(qint64 target, std::chrono::milliseconds timeout) const
{
    const QDeadlineTimer deadline(timeout);
    while (position() < target) {
        if (deadline.hasExpired() || m_parec.state() != QProcess::Running)
            return false;
        QThread::msleep(10);
    }
    return true;
}

QList<qint16> MonitorRecorder::samplesFrom(qint64 position) const
{
    QFile file(m_file.fileName());
    if (!file.open(QIODevice::ReadOnly) || !file.seek(position * 2))
        return {};
    const QByteArray bytes = file.readAll();
    // Nothing new may have been recorded yet.
    if (bytes.size() < 2)
        return {};
    QList<qint16> samples(bytes.size() / 2);
    qFromLittleEndian<qint16>(bytes.constData(), samples.size(), samples.data());
    return samples;
}

template <typename Condition>
std::optional<ToneSpan> MonitorRecorder::waitForHeard(qint64 from, double frequency, std::chrono::milliseconds timeout,
                                                      Condition done) const
{
    const QDeadlineTimer deadline(timeout);
    while (true) {
        const QList<qint16> samples = samplesFrom(from);
        const std::optional<ToneSpan> tone = FindTone(samples, SampleRate, frequency);
        if (tone && done(*tone, double(samples.size()) / SampleRate))
            return tone;
        if (deadline.hasExpired() || m_parec.state() != QProcess::Running)
            return std::nullopt;
        QThread::msleep(20);
    }
}

std::optional<ToneSpan> MonitorRecorder::waitForTone(qint64 from, double frequency, double lastingSeconds,
                                                     std::chrono::milliseconds timeout) const
{
    return waitForHeard(
        from, frequency, timeout, [lastingSeconds](ToneSpan tone, double) { return tone.length() >= lastingSeconds; });
}

std::optional<ToneSpan> MonitorRecorder::waitForToneToEnd(qint64 from, double frequency, double silentSeconds,
                                                          std::chrono::milliseconds timeout) const
{
    return waitForHeard(from, frequency, timeout, [silentSeconds](ToneSpan tone, double recorded) {
        return recorded >= tone.end + silentSeconds;
    });
}

}
