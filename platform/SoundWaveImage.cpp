/*
 * Parses a RIFF/WAVE image by walking its chunks from offset 12 until both an fmt and a data chunk
 * are found. The fmt body becomes a PulseAudio sample spec, and the data body is copied cut to
 * whole frames. Chunk sizes are clamped to the bytes present. A bad header or an unplayable PCM
 * layout yields nothing.
 */
#include "SoundWaveImage.h"

#include <QByteArrayView>
#include <QtEndian>

#include <algorithm>

namespace platform {

namespace {

// Enough for the 12-byte RIFF header, one 8-byte chunk header and a 16-byte PCM fmt body: 12 + 8 +
// 16 = 36.
constexpr qsizetype MinimumImageSize = 36;
constexpr qsizetype FirstChunkOffset = 12;
constexpr qsizetype ChunkHeaderSize = 8;
constexpr qsizetype PcmFormatSize = 16;
constexpr quint16 PcmFormatTag = 1;

quint16 ReadU16(QByteArrayView bytes, qsizetype offset)
{
    return qFromLittleEndian<quint16>(bytes.data() + offset);
}

quint32 ReadU32(QByteArrayView bytes, qsizetype offset)
{
    return qFromLittleEndian<quint32>(bytes.data() + offset);
}

// WAV keeps 8-bit samples unsigned and wider ones signed, all little-endian.
std::optional<pa_sample_format_t> SampleFormatForBits(quint16 bitsPerSample)
{
    switch (bitsPerSample) {
    case 8:
        return PA_SAMPLE_U8;
    case 16:
        return PA_SAMPLE_S16LE;
    case 32:
        return PA_SAMPLE_S32LE;
    default:
        return std::nullopt;
    }
}

std::optional<pa_sample_spec> ParseFormatChunk(QByteArrayView body)
{
    // Only format tag 1 (plain PCM) is taken; channels sit at offset 2, the rate at 4 and the bits
    // per sample at 14.
    if (body.size() < PcmFormatSize || ReadU16(body, 0) != PcmFormatTag)
        return std::nullopt;
    const quint16 channels = ReadU16(body, 2);
    const quint32 sampleRate = ReadU32(body, 4);
    const std::optional<pa_sample_format_t> sampleFormat = SampleFormatForBits(ReadU16(body, 14));
    // Channels are checked before the cast to quint8, so 258 channels cannot wrap to 2.
    if (!sampleFormat || channels > PA_CHANNELS_MAX)
        return std::nullopt;
    const pa_sample_spec layout{*sampleFormat, sampleRate, quint8(channels)};
    // No channels, no rate or a rate beyond what the server takes.
    return pa_sample_spec_valid(&layout) ? std::optional(layout) : std::nullopt;
}

}

std::optional<SoundClip> ParseWaveImage(const QByteArray& wavImage)
{
    const QByteArrayView image(wavImage);
    if (image.size() < MinimumImageSize || image.first(4) != QByteArrayView("RIFF")
        || image.sliced(8, 4) != QByteArrayView("WAVE"))
        return std::nullopt;

    std::optional<pa_sample_spec> layout;
    std::optional<QByteArrayView> data;
    qsizetype offset = FirstChunkOffset;
    while (offset + ChunkHeaderSize <= image.size() && !(layout && data)) {
        const QByteArrayView id = image.sliced(offset, 4);
        const qsizetype bodyStart = offset + ChunkHeaderSize;
        // A declared size past the image is clamped: at offset 36 in a 100-byte image the body
        // starts at 44 and holds at most 56 bytes.
        const qsizetype bodySize = std::min<qsizetype>(ReadU32(image, offset + 4), image.size() - bodyStart);
        const QByteArrayView body = image.sliced(bodyStart, bodySize);
        // Only the first fmt and the first data chunk count; later ones are stepped over like
        // unknown chunks.
        if (id == QByteArrayView("fmt ") && !layout) {
            layout = ParseFormatChunk(body);
            if (!layout)
                return std::nullopt;
        } else if (id == QByteArrayView("data") && !data) {
            data = body;
        }
        // Chunk bodies of odd length are followed by a pad byte.
        offset = bodyStart + bodySize + (bodySize & 1);
    }
    if (!layout || !data)
        return std::nullopt;

    const qsizetype frameSize = qsizetype(pa_frame_size(&*layout));
    // With 16-bit stereo a frame is 4 bytes, so a 1003-byte data body keeps 1000 bytes.
    return SoundClip{*layout, QByteArray(data->data(), data->size() - data->size() % frameSize)};
}

}
