/*
 * Turns one chunk of synthesized samples into PCM bytes. The resampler output is scaled back to
 * 16-bit range, the background noise is added when enabled, and the sum is multiplied by the
 * volume gain, so the volume also scales the noise. Each value is clamped, rounded and written
 * little-endian.
 */
#include "AudioPipeline.h"

#include <algorithm>
#include <cmath>

AudioPipeline::AudioPipeline(int inputRate, int outputRate, int volume, bool backgroundSound)
    : m_resampler(inputRate, outputRate)
    , m_gain(gainForVolume(volume))
{
    if (backgroundSound)
        m_backgroundSound.emplace();
}

float AudioPipeline::gainForVolume(int volume)
{
    // Even steps of 2 dB; the loudest still leaves headroom over espeak-ng's peaks at half volume.
    constexpr float loudestGain = 1.5f;
    constexpr float decibelsPerStep = 2.0f;
    // Volume 10 gives 1.5, and each step down loses 2 dB: volume 6 gives 1.5 × 10^(-0.8) ≈ 0.24,
    // and volume 0 gives 0.15.
    return loudestGain * std::pow(10.0f, (volume - 10) * decibelsPerStep / 20.0f);
}

void AudioPipeline::process(std::span<const std::int16_t> samples, bool last, std::vector<char>& pcm)
{
    // The scratch buffer is reused between calls and emptied each time, so earlier output never
    // leaks into this chunk.
    m_resampled.clear();
    m_resampler.process(samples, last, m_resampled);
    pcm.resize(m_resampled.size() * 2);
    for (std::size_t i = 0; i < m_resampled.size(); ++i) {
        // The resampler hands out samples scaled to [-1, 1).
        float sample = m_resampled[i] * 32768.0f;
        if (m_backgroundSound)
            sample += m_backgroundSound->next();
        sample *= m_gain;
        // Clamping to ±32767 keeps the rounded value inside int16_t; -32768 is never produced.
        sample = std::clamp(sample, -32767.0f, 32767.0f);
        // Rounds half away from zero, so 100.5 becomes 101 and -100.5 becomes -101.
        const auto value = static_cast<std::int16_t>(sample < 0.0f ? sample - 0.5f : sample + 0.5f);
        pcm[2 * i] = static_cast<char>(value & 0xFF);
        pcm[2 * i + 1] = static_cast<char>((value >> 8) & 0xFF);
    }
}
