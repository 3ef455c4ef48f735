#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace soundtest {

// The fmt chunk fields that decide how samples sound.
struct PcmLayout
{
    quint16 channels = 1;
    quint32 sampleRate = 8000;
    quint16 bitsPerSample = 16;
};

// A chunk: id, declared length, body and the pad byte after an odd body.
QByteArray Chunk(QByteArrayView id, const QByteArray& body, quint32 declaredSize);
QByteArray Chunk(QByteArrayView id, const QByteArray& body);

// The body of a fmt chunk for the layout, with the given format tag.
QByteArray FormatBody(const PcmLayout& layout, quint16 formatTag = 1);

// "RIFF", its size, "WAVE" and the chunks.
QByteArray RiffImage(const QByteArray& chunks);

// The canonical image: a 44-byte header and the samples.
QByteArray WaveImage(const PcmLayout& layout, const QByteArray& samples);

// A sine tone at 0.3 of full scale, the same in every channel, in the layout's sample format.
QByteArray Tone(const PcmLayout& layout, double frequency, int milliseconds);
// A sine tone at 0.9 of full scale in one channel, the others silent: loud
// enough to be heard when the server mixes it into fewer channels.
QByteArray ToneInChannel(const PcmLayout& layout, int channel, double frequency, int milliseconds);

}
