#pragma once

#include <QAudioFormat>
#include <QByteArray>

#include <optional>

namespace platform {

// What a PCM RIFF/WAVE image holds: the format of its fmt chunk and its samples.
struct SoundClip
{
    QAudioFormat format;
    QByteArray samples;
};

// Reads the fmt and data chunks of a PCM RIFF/WAVE image into a clip of its own,
// nothing when the image is not one. A data chunk longer than the image is cut
// to what is there, and to whole frames.
std::optional<SoundClip> ParseWaveImage(const QByteArray& wavImage);

}
