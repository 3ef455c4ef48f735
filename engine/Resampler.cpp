/*
 * Wraps one single-threaded libsoxr stream that turns mono 16-bit integer samples into 32-bit
 * floats at another rate. process feeds the input in blocks and appends whatever the filter
 * yields. On the last input it calls drain to pull out what the filter still holds.
 */
#include "Resampler.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

Resampler::Resampler(double inputRate, double outputRate)
    : m_ratio(outputRate / inputRate)
{
    const soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_error_t error = nullptr;
    m_soxr = soxr_create(inputRate, outputRate, 1, &error, &io, &quality, &runtime);
    // A creation failure throws with libsoxr's message, so the constructor never leaves a
    // Resampler without a stream.
    if (error)
        throw std::runtime_error(error);
}

Resampler::~Resampler()
{
    soxr_delete(m_soxr);
}

void Resampler::process(std::span<const std::int16_t> input, bool last, std::vector<float>& output)
{
    // Fed in blocks, since libsoxr grows its input buffer to whatever one call hands it.
    constexpr std::size_t block = 8192;
    // This reserves the expected output plus one block up front. For 1000 samples from 22050 to
    // 16000 Hz, the ratio is about 0.7256, which gives ceil(725.6) = 726 samples plus 8192.
    output.reserve(output.size() + static_cast<std::size_t>(std::ceil(input.size() * m_ratio)) + block);
    while (!input.empty()) {
        const auto portion = input.first(std::min(input.size(), block));
        const std::size_t start = output.size();
        // Each portion gets room for its share of the output plus 64 spare samples, and the vector
        // is then cut back to what soxr actually produced.
        output.resize(start + static_cast<std::size_t>(std::ceil(portion.size() * m_ratio)) + 64);
        std::size_t consumed = 0;
        std::size_t produced = 0;
        soxr_process(
            m_soxr, portion.data(), portion.size(), &consumed, output.data() + start, output.size() - start, &produced);
        output.resize(start + produced);
        // soxr may consume less than the whole portion, so the input advances only by what it took
        // and the loop feeds the rest on the next pass.
        input = input.subspan(consumed);
    }
    if (last)
        drain(output);
}

void Resampler::drain(std::vector<float>& output)
{
    constexpr std::size_t step = 1024;
    std::size_t produced = 0;
    do {
        const std::size_t start = output.size();
        output.resize(start + step);
        // A null input tells soxr that the input has ended, and output is pulled in 1024-sample
        // steps until a call produces none.
        soxr_process(m_soxr, nullptr, 0, nullptr, output.data() + start, step, &produced);
        output.resize(start + produced);
    } while (produced > 0);
}
