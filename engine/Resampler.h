#pragma once

// Streams 16-bit samples from one rate to another with libsoxr at high quality.

#include <cstdint>
#include <span>
#include <vector>

struct soxr;

class Resampler
{
public:
    Resampler(double inputRate, double outputRate);
    ~Resampler();
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    // Appends the samples ready so far; with `last`, also all that the filter still holds.
    void process(std::span<const std::int16_t> input, bool last, std::vector<float>& output);

private:
    void drain(std::vector<float>& output);

    soxr* m_soxr = nullptr;
    double m_ratio = 1.0;
};
