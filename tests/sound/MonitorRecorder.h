#pragma once

#include <QList>
#include <QProcess>
#include <QTemporaryFile>

#include <chrono>

namespace soundtest {

// Records what the default sink plays, from its monitor through parec, as
// 16-bit mono samples at SampleRate into a temporary file.
class MonitorRecorder
{
public:
    static constexpr int SampleRate = 8000;

    ~MonitorRecorder();

    // Starts parec and waits until samples flow.
    bool start();

    // How many samples have been recorded so far.
    qint64 position() const;

    // Waits until the recording reaches the position; false when parec fell silent.
    bool waitUntil(qint64 position, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    QList<qint16> samplesFrom(qint64 position) const;

private:
    QTemporaryFile m_file;
    QProcess m_parec;
};

}
