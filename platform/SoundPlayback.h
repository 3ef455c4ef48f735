#pragma once

#include <QByteArray>

namespace platform {

// Plays a RIFF/WAVE image from memory without waiting: true when a sound was started.
// Each sound plays its own copy of the samples on a thread of its own, over any
// sound still playing; looping repeats it until StopAllSounds.
bool PlayAudioBlock(const QByteArray& wavImage, bool looping = false);

// Stops every sound still playing and ends its thread; called once at program exit.
void StopAllSounds();

}
