/*
 * Builds a WAV image by putting the 44-byte header for 16-bit mono PCM, written little-endian, in
 * front of the raw samples. WrapAndPlayWav takes the sample rate from the audio-format list,
 * starts playback of the image and returns it, for example so that it can be saved.
 */
#include "WavImage.h"

#include "MainForm.h"

#include "ByteBlocks.h"
#include "SoundPlayback.h"

#include <QtEndian>

#include <cstring>

namespace desk {

namespace {

constexpr quint16 PcmFormat = 1;
constexpr quint16 Channels = 1;
constexpr quint16 BitsPerSample = 16;
// 1 channel × 16 bits / 8 gives 2 bytes per sample frame.
constexpr quint16 BlockAlign = Channels * BitsPerSample / 8;

void Put32(char* at, quint32 value)
{
    qToLittleEndian(value, at);
}

void Put16(char* at, quint16 value)
{
    qToLittleEndian(value, at);
}

// The first item of the audio-format list is 8 kHz; anything else, none included, 16 kHz.
int SelectedSampleRate()
{
    return Form().组合框_音频格式->currentIndex() == 0 ? 8000 : 16000;
}

}

QByteArray WavImage(const QByteArray& pcmBuffer, int sampleRate)
{
    const auto dataLength = static_cast<quint32>(pcmBuffer.size());
    char header[WavHeaderSize];
    std::memcpy(header + 0, "RIFF", 4);
    // The RIFF size excludes its own first 8 bytes: 36 header bytes plus the data, so 32000 bytes
    // of samples give 32036.
    Put32(header + 4, dataLength + 36);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    // The fmt chunk of plain PCM is 16 bytes long.
    Put32(header + 16, 16);
    Put16(header + 20, PcmFormat);
    Put16(header + 22, Channels);
    Put32(header + 24, static_cast<quint32>(sampleRate));
    // The byte rate: at 16000 Hz, 16000 × 2 = 32000 bytes a second.
    Put32(header + 28, static_cast<quint32>(sampleRate) * BlockAlign);
    Put16(header + 32, BlockAlign);
    Put16(header + 34, BitsPerSample);
    std::memcpy(header + 36, "data", 4);
    // The data size is the byte count of the samples; the header holds it as a 32-bit value.
    Put32(header + 40, dataLength);

    QByteArray image = platform::PointerToByteBlock(header, WavHeaderSize);
    platform::AppendToByteBlock(image, pcmBuffer.constData(), pcmBuffer.size());
    return image;
}

QByteArray WrapAndPlayWav(const QByteArray& pcmBuffer)
{
    const QByteArray image = WavImage(pcmBuffer, SelectedSampleRate());
    platform::PlayAudioBlock(image, false);
    return image;
}

}
