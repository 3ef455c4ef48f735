#include "SoundSampleSource.h"

#include <algorithm>
#include <cstring>

namespace platform {

SoundSampleSource::SoundSampleSource(QByteArray samples, bool looping, QObject* parent)
    : QIODevice(parent)
    , m_samples(std::move(samples))
    , m_looping(looping && !m_samples.isEmpty())
{ }

qint64 SoundSampleSource::bytesAvailable() const
{
    // A loop never runs dry: at least one more round is always there.
    const qint64 left = m_looping ? m_samples.size() : m_samples.size() - m_position;
    return left + QIODevice::bytesAvailable();
}

qint64 SoundSampleSource::readData(char* data, qint64 maxSize)
{
    qint64 copied = 0;
    while (copied < maxSize) {
        if (m_position == m_samples.size()) {
            if (!m_looping)
                break;
            m_position = 0;
        }
        const qint64 chunk = std::min<qint64>(maxSize - copied, m_samples.size() - m_position);
        std::memcpy(data + copied, m_samples.constData() + m_position, size_t(chunk));
        m_position += chunk;
        copied += chunk;
    }
    return copied;
}

qint64 SoundSampleSource::writeData(const char*, qint64)
{
    return -1;
}

}
