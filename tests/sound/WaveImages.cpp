/*
 * Builds WAV test images as byte arrays, with every multi-byte field written little-endian by
 * AppendU16 and AppendU32. Tone and ToneInChannel make raw interleaved sample bytes through
 * SineTone. WaveImage wraps those bytes in a fixed 44-byte header. Chunk, FormatBody and RiffImage
 * let a test put a RIFF image together one chunk at a time instead.
 */
#include "WaveImages.h"

#include <QtEndian>

#include <cmath>
#include <numbers>
#include <optional>

namespace soundtest {

namespace {

void AppendU16(QByteArray& bytes, quint16 value)
{
    char buffer[2];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, 2);
}

void AppendU32(QByteArray& bytes, quint32 value)
{
    char buffer[4];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, 4);
}

// 8-bit samples are unsigned around 128, so 0.3 gives 128+38=166. 16- and 32-bit samples are
// signed, and the cast keeps their two's-complement bits. Any other depth appends nothing.
void AppendSample(QByteArray& bytes, quint16 bitsPerSample, double value)
{
    switch (bitsPerSample) {
    case 8:
        bytes.append(char(quint8(128 + std::lround(value * 127))));
        break;
    case 16:
        AppendU16(bytes, quint16(qint16(std::lround(value * 32767))));
        break;
    case 32:
        AppendU32(bytes, quint32(qint32(std::lround(value * 2147483647.0))));
        break;
    }
}

// The tone in the one channel given, else in every channel.
QByteArray SineTone(const PcmLayout& layout, double frequency, int milliseconds, double amplitude,
                    std::optional<int> onlyChannel)
{
    // Computed in qint64 so that rate times milliseconds cannot overflow int. Division truncates:
    // 8000 Hz for 250 ms gives 2000 frames, but 44100 Hz for 1 ms gives 44.
    const qint64 frames = qint64(layout.sampleRate) * milliseconds / 1000;
    QByteArray samples;
    for (qint64 frame = 0; frame < frames; ++frame) {
        // One value per frame is written to each channel in turn, giving interleaved frames.
        const double value = amplitude * std::sin(2 * std::numbers::pi * frequency * double(frame) / layout.sampleRate);
        for (int channel = 0; channel < layout.channels; ++channel)
            AppendSample(samples, layout.bitsPerSample, !onlyChannel || channel == *onlyChannel ? value : 0);
    }
    return samples;
}

}

// The declared size is written as given, so it may differ from the real body length.
QByteArray Chunk(QByteArrayView id, const QByteArray& body, quint32 declaredSize)
{
    QByteArray chunk = id.toByteArray();
    AppendU32(chunk, declaredSize);
    chunk.append(body);
    // An odd body gets a pad byte that the declared size does not count, so a 3-byte body makes a
    // 12-byte chunk.
    if (body.size() % 2)
        chunk.append('\0');
    return chunk;
}

QByteArray Chunk(QByteArrayView id, const QByteArray& body)
{
    return Chunk(id, body, quint32(body.size()));
}

QByteArray FormatBody(const PcmLayout& layout, quint16 formatTag)
{
    // For 2 channels of 16 bits this is 4, and the byte rate at 8000 Hz is 32000.
    const quint16 blockAlign = quint16(layout.channels * layout.bitsPerSample / 8);
    QByteArray body;
    AppendU16(body, formatTag);
    AppendU16(body, layout.channels);
    AppendU32(body, layout.sampleRate);
    AppendU32(body, layout.sampleRate * blockAlign);
    AppendU16(body, blockAlign);
    AppendU16(body, layout.bitsPerSample);
    return body;
}

QByteArray RiffImage(const QByteArray& chunks)
{
    QByteArray image("RIFF");
    // The RIFF size counts "WAVE" plus the chunks, but not the 8 bytes of "RIFF" and the size
    // field itself.
    AppendU32(image, quint32(chunks.size() + 4));
    image.append("WAVE");
    return image + chunks;
}

QByteArray WaveImage(const PcmLayout& layout, const QByteArray& samples)
{
    QByteArray image("RIFF");
    // 36 is "WAVE" (4) plus the fmt chunk (8+16) plus the data header (8). No pad byte is added
    // after odd samples.
    AppendU32(image, quint32(samples.size() + 36));
    image.append("WAVE");
    image.append(Chunk("fmt ", FormatBody(layout)));
    image.append("data");
    AppendU32(image, quint32(samples.size()));
    return image + samples;
}

QByteArray Tone(const PcmLayout& layout, double frequency, int milliseconds)
{
    return SineTone(layout, frequency, milliseconds, 0.3, std::nullopt);
}

QByteArray ToneInChannel(const PcmLayout& layout, int channel, double frequency, int milliseconds)
{
    return SineTone(layout, frequency, milliseconds, 0.9, channel);
}

}
