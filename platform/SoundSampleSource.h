#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace platform {

// Hands out a clip's samples piece by piece, once or over and over when looping.
class SoundSampleSource
{
public:
    SoundSampleSource(QByteArray samples, bool looping);

    // The next piece of at most maxBytes, straight from the clip; empty once it is all handed out.
    QByteArrayView next(qsizetype maxBytes);

    // A loop never ends; a clip ends once its last sample was handed out.
    bool atEnd() const;

private:
    QByteArray m_samples;
    bool m_looping = false;
    qsizetype m_position = 0;
};

}
