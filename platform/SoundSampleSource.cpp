/*
 * Serves a clip's bytes as views of at most the asked size from one advancing position, rewinding
 * it first when it loops and has reached the end.
 */
#include "SoundSampleSource.h"

#include <algorithm>

namespace platform {

SoundSampleSource::SoundSampleSource(QByteArray samples, bool looping)
    : m_samples(std::move(samples))
    , m_looping(looping && !m_samples.isEmpty())
{ }

QByteArrayView SoundSampleSource::next(qsizetype maxBytes)
{
    if (m_looping && m_position == m_samples.size())
        m_position = 0;
    const qsizetype size = std::clamp<qsizetype>(maxBytes, 0, m_samples.size() - m_position);
    const QByteArrayView piece(m_samples.constData() + m_position, size);
    m_position += size;
    return piece;
}

bool SoundSampleSource::atEnd() const
{
    return !m_looping && m_position == m_samples.size();
}

}
