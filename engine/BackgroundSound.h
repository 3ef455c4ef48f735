#pragma once

// A quiet, steady background sound: softened noise at a constant low level.

#include <cstdint>

class BackgroundSound
{
public:
    // The next sample, in the scale of espeak-ng's samples.
    float next();

private:
    float nextWhiteNoise();

    std::uint32_t m_state = 0x2545F491u;
    float m_smoothed = 0.0f;
};
