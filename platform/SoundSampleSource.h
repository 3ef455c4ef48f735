#pragma once

#include <QByteArray>
#include <QIODevice>

namespace platform {

// Hands a clip's samples to an audio sink once, or over and over when looping.
class SoundSampleSource : public QIODevice
{
public:
    SoundSampleSource(QByteArray samples, bool looping, QObject* parent = nullptr);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    QByteArray m_samples;
    bool m_looping = false;
    qsizetype m_position = 0;
};

}
