/*
 * Defines, with C linkage, the audio_object functions that espeak-ng calls for its sound device,
 * so the program's playback lands here instead. Creation hands out the address of one static byte.
 * Open sets a flag and refuses a second open with EEXIST until close clears it. Write only adds
 * its byte count to the total that bytesPlayed reports, and drain, flush and destroy do nothing
 * and return success.
 */
#include "StandInSoundDevice.h"

#include <atomic>
#include <cerrno>
#include <cstring>

struct audio_object;

namespace {

std::atomic<bool> deviceOpen = false;
std::atomic<std::size_t> played = 0;
// What espeak-ng holds: only its address is used.
char device;

} // namespace

namespace standinsound {

std::size_t bytesPlayed()
{
    return played;
}

} // namespace standinsound

extern "C" {

audio_object* create_audio_device_object(const char*, const char*, const char*)
{
    return reinterpret_cast<audio_object*>(&device);
}

int audio_object_open(audio_object*, int, unsigned int, unsigned char)
{
    // exchange returns the earlier value, so the check and the set are one atomic step, and only
    // one of two racing opens can get 0.
    return deviceOpen.exchange(true) ? EEXIST : 0;
}

void audio_object_close(audio_object*)
{
    deviceOpen = false;
}

void audio_object_destroy(audio_object*)
{ }

int audio_object_write(audio_object*, const void*, std::size_t bytes)
{
    played += bytes;
    return 0;
}

int audio_object_drain(audio_object*)
{
    return 0;
}

int audio_object_flush(audio_object*)
{
    return 0;
}

const char* audio_object_strerror(audio_object*, int error)
{
    return std::strerror(error);
}
}
