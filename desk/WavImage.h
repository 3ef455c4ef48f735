#pragma once

#include <QByteArray>

namespace desk {

inline constexpr int WavHeaderSize = 44;

// The samples behind the canonical 44-byte header of 16-bit mono PCM.
QByteArray WavImage(const QByteArray& pcmBuffer, int sampleRate);

// Wraps the samples at the rate the audio-format list names, starts playing
// the image without waiting and returns it.
QByteArray WrapAndPlayWav(const QByteArray& pcmBuffer);

}
