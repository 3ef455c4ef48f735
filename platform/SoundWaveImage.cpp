#include "SoundWaveImage.h"

#include <QByteArrayView>
#include <QtEndian>

#include <algorithm>
#include <limits>

namespace platform {

namespace {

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

QAudioFormat::SampleFormat SampleFormatForBits(quint16 bitsPerSample)
{
    switch (bitsPerSample) {
    case 8:
        return QAudioFormat::UInt8;
    case 16:
        return QAudioFormat::Int16;
    case 32:
        return QAudioFormat::Int32;
    default:
        return QAudioFormat::Unknown;
    }
}

std::optional<QAudioFormat> ParseFormatChunk(QByteArrayView body)
{
    if (body.size() < PcmFormatSize || ReadU16(body, 0) != PcmFormatTag)
        return std::nullopt;
    const quint16 channels = ReadU16(body, 2);
    const quint32 sampleRate = ReadU32(body, 4);
    const QAudioFormat::SampleFormat sampleFormat = SampleFormatForBits(ReadU16(body, 14));
    if (channels == 0 || sampleRate == 0 || sampleRate > quint32(std::numeric_limits<int>::max())
        || sampleFormat == QAudioFormat::Unknown)
        return std::nullopt;

    QAudioFormat format;
    format.setSampleRate(int(sampleRate));
    format.setChannelCount(channels);
    format.setSampleFormat(sampleFormat);
    return format;
}

}

std::optional<SoundClip> ParseWaveImage(const QByteArray& wavImage)
{
    const QByteArrayView image(wavImage);
    if (image.size() < MinimumImageSize || image.first(4) != QByteArrayView("RIFF")
        || image.sliced(8, 4) != QByteArrayView("WAVE"))
        return std::nullopt;

    std::optional<QAudioFormat> format;
    std::optional<QByteArrayView> data;
    qsizetype offset = FirstChunkOffset;
    while (offset + ChunkHeaderSize <= image.size() && !(format && data)) {
        const QByteArrayView id = image.sliced(offset, 4);
        const qsizetype bodyStart = offset + ChunkHeaderSize;
        const qsizetype bodySize = std::min<qsizetype>(ReadU32(image, offset + 4), image.size() - bodyStart);
        const QByteArrayView body = image.sliced(bodyStart, bodySize);
        if (id == QByteArrayView("fmt ") && !format) {
            format = ParseFormatChunk(body);
            if (!format)
                return std::nullopt;
        } else if (id == QByteArrayView("data") && !data) {
            data = body;
        }
        // Chunk bodies of odd length are followed by a pad byte.
        offset = bodyStart + bodySize + (bodySize & 1);
    }
    if (!format || !data)
        return std::nullopt;

    const qsizetype frameSize = format->bytesPerFrame();
    return SoundClip{*format, QByteArray(data->data(), data->size() - data->size() % frameSize)};
}

}
