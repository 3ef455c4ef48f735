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
    QList<qint16> samples(bytes.size() / 2);
    qFromLittleEndian<qint16>(bytes.constData(), samples.size(), samples.data());
    return samples;
}

}
