#pragma once

#include <QByteArray>

namespace platform {

// Plays a RIFF/WAVE image from memory without waiting on the sound server: true
// when the image was taken for playing, a PCM image with samples in a layout the
// server plays. Each sound plays its own copy of the samples on a thread of its
// own, over any sound still playing; looping repeats it until StopAllSounds.
bool PlayAudioBlock(const QByteArray& wavImage, bool looping = false);

// Stops every sound still playing and ends its thread and the connection to the
// server; called at program exit. It waits for that only briefly, and not again
// for a stop still held up from an earlier call: a connection that libpulse
// cannot end, as while it looks up a server name that never resolves, is left
// to end with the process.
void StopAllSounds();

}
