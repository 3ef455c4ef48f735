#include "BackgroundSound.h"

#include <cmath>

namespace {

// A one-pole low-pass takes the hiss out of the noise.
constexpr float smoothing = 0.9f;
// About 24 dB under espeak-ng's speech, before the volume applies to both.
constexpr float targetRms = 130.0f;
// RMS of uniform noise in [-1, 1] after the low-pass.
const float smoothedNoiseRms = std::sqrt((1.0f - smoothing) / (1.0f + smoothing) / 3.0f);

} // namespace

float BackgroundSound::next()
{
    m_smoothed = smoothing * m_smoothed + (1.0f - smoothing) * nextWhiteNoise();
    return m_smoothed * (targetRms / smoothedNoiseRms);
}

float BackgroundSound::nextWhiteNoise()
{
    // xorshift32: cheap and the same sound every time.
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return static_cast<float>(m_state) / 2147483648.0f - 1.0f;
}
