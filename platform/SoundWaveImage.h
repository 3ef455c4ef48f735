#pragma once

#include <QByteArray>

#include <pulse/sample.h>

#include <optional>

namespace platform {

// What a PCM RIFF/WAVE image holds: the layout of its fmt chunk and its samples.
struct SoundClip
{
    pa_sample_spec layout{};
    QByteArray samples;
};

// Reads the fmt and data chunks of a PCM RIFF/WAVE image into a clip of its own,
// nothing when the image is not one or its layout is not one PulseAudio plays.
// A data chunk longer than the image is cut to what is there, and to whole frames.
std::optional<SoundClip> ParseWaveImage(const QByteArray& wavImage);

}
