#pragma once

// Turns espeak-ng's samples into the session's audio: resampled, at its volume,
// over the background sound when asked, as 16-bit mono little-endian PCM.

#include "BackgroundSound.h"
#include "Resampler.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class AudioPipeline
{
public:
    AudioPipeline(int inputRate, int outputRate, int volume, bool backgroundSound);

    // Replaces `pcm` with the bytes made from `samples`; `last` flushes the resampler.
    void process(std::span<const std::int16_t> samples, bool last, std::vector<char>& pcm);

    // Gain of a volume step from 0 to 10, in the scale of espeak-ng's samples.
    static float gainForVolume(int volume);

private:
    Resampler m_resampler;
    float m_gain = 1.0f;
    std::optional<BackgroundSound> m_backgroundSound;
    std::vector<float> m_resampled;
};
