// Measures how soon a sound is heard: from handing a WAV image to PlayAudioBlock
// to its first sample on the monitor of the default sink, side by side with what
// the sound server itself needs for the same samples: a bare stream on a
// connection that is already open, written at once and drained. Needs a sound
// server whose default sink has a monitor, like the one scripts/sound-server starts.

#include "SoundPlayback.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QtEndian>

#include <pulse/pulseaudio.h>
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <numbers>
#include <optional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Rounds alternate the bare stream and PlayAudioBlock, after one of each to warm up.
constexpr int Rounds = 15;
constexpr int ClipRate = 16000;
constexpr auto ClipLength = 100ms;
constexpr auto QuietBetweenRounds = 250ms;
// The monitor is read a millisecond at a time; a sample this loud counts as heard.
constexpr int MonitorRate = 48000;
constexpr int MonitorBlock = MonitorRate / 1000;
constexpr int HeardLevel = 1000;

// 16-bit mono samples of a tone that is loud from its very first sample.
QByteArray ToneSamples()
{
    const int frames = int(ClipRate * std::chrono::duration<double>(ClipLength).count());
    QByteArray samples(frames * 2, Qt::Uninitialized);
    for (int frame = 0; frame < frames; ++frame) {
        const double value = 0.5 * std::cos(2 * std::numbers::pi * 1000 * frame / ClipRate);
        qToLittleEndian<qint16>(qint16(value * 32767), samples.data() + frame * 2);
    }
    return samples;
}

QByteArray WaveImage(const QByteArray& samples)
{
    QByteArray image(44, '\0');
    char* header = image.data();
    std::memcpy(header, "RIFF", 4);
    qToLittleEndian<quint32>(quint32(36 + samples.size()), header + 4);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, header + 16);
    qToLittleEndian<quint16>(1, header + 20);
    qToLittleEndian<quint16>(1, header + 22);
    qToLittleEndian<quint32>(ClipRate, header + 24);
    qToLittleEndian<quint32>(ClipRate * 2, header + 28);
    qToLittleEndian<quint16>(2, header + 32);
    qToLittleEndian<quint16>(16, header + 34);
    std::memcpy(header + 36, "data", 4);
    qToLittleEndian<quint32>(quint32(samples.size()), header + 40);
    return image + samples;
}

// Records the default sink's monitor on a thread of its own and numbers every sample.
// When a sample was captured follows from the blocks' arrival: the earliest
// arrival less the block's place in the recording is the recording's own clock.
class MonitorRecorder
{
public:
    ~MonitorRecorder()
    {
        m_running = false;
        if (m_reader.joinable())
            m_reader.join();
        if (m_simple)
            pa_simple_free(m_simple);
    }

    bool start()
    {
        const pa_sample_spec spec{PA_SAMPLE_S16LE, MonitorRate, 1};
        const std::uint32_t serverChooses = std::uint32_t(-1);
        const pa_buffer_attr buffer{serverChooses, serverChooses, serverChooses, serverChooses, MonitorBlock * 2};
        m_simple = pa_simple_new(nullptr,
                                 "playback benchmark",
                                 PA_STREAM_RECORD,
                                 "@DEFAULT_MONITOR@",
                                 "monitor",
                                 &spec,
                                 nullptr,
                                 &buffer,
                                 nullptr);
        if (!m_simple)
            return false;
        m_reader = std::thread([this] { read(); });
        // An idle sink may take a while to hand out its first block.
        std::unique_lock locked(m_mutex);
        return m_heard.wait_for(locked, 5s, [this] { return m_flowing; });
    }

    // The number of the next sample louder than HeardLevel from now on, waiting a second at most.
    std::optional<qint64> nextLoudSample()
    {
        std::unique_lock locked(m_mutex);
        m_firstLoud.reset();
        m_listening = true;
        m_heard.wait_for(locked, 1s, [this] { return m_firstLoud.has_value(); });
        m_listening = false;
        return m_firstLoud;
    }

    // When the numbered sample was captured.
    Clock::time_point capturedAt(qint64 sample) const
    {
        std::lock_guard locked(m_mutex);
        return m_firstSampleAt + std::chrono::duration_cast<Clock::duration>(sample * 1s) / MonitorRate;
    }

private:
    void read()
    {
        std::vector<qint16> block(MonitorBlock);
        qint64 samplesRead = 0;
        while (m_running) {
            if (pa_simple_read(m_simple, block.data(), block.size() * 2, nullptr) < 0)
                return;
            const Clock::time_point arrival = Clock::now();
            samplesRead += MonitorBlock;
            std::lock_guard locked(m_mutex);
            const auto blockStart
                = arrival - std::chrono::duration_cast<Clock::duration>(samplesRead * 1s) / MonitorRate;
            if (!m_flowing || blockStart < m_firstSampleAt)
                m_firstSampleAt = blockStart;
            if (!m_flowing) {
                m_flowing = true;
                m_heard.notify_all();
            }
            if (!m_listening || m_firstLoud)
                continue;
            const auto loud
                = std::find_if(block.begin(), block.end(), [](qint16 s) { return std::abs(s) > HeardLevel; });
            if (loud != block.end()) {
                m_firstLoud = samplesRead - MonitorBlock + (loud - block.begin());
                m_heard.notify_all();
            }
        }
    }

    pa_simple* m_simple = nullptr;
    std::thread m_reader;
    std::atomic<bool> m_running = true;
    mutable std::mutex m_mutex;
    std::condition_variable m_heard;
    Clock::time_point m_firstSampleAt;
    bool m_flowing = false;
    bool m_listening = false;
    std::optional<qint64> m_firstLoud;
};

// A connection of its own that plays samples as a bare stream: what any client
// of the server must do at least.
class BareStreamPlayer
{
public:
    ~BareStreamPlayer()
    {
        if (m_loop)
            pa_threaded_mainloop_stop(m_loop);
        if (m_context) {
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
        }
        if (m_loop)
            pa_threaded_mainloop_free(m_loop);
    }

    bool connect()
    {
        m_loop = pa_threaded_mainloop_new();
        m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "playback benchmark");
        pa_context_set_state_callback(
            m_context, [](pa_context*, void* loop) { Signal(loop); }, m_loop);
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0
            || pa_threaded_mainloop_start(m_loop) < 0)
            return false;
        pa_threaded_mainloop_lock(m_loop);
        pa_context_state_t state;
        while ((state = pa_context_get_state(m_context)) != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(state))
            pa_threaded_mainloop_wait(m_loop);
        pa_threaded_mainloop_unlock(m_loop);
        return state == PA_CONTEXT_READY;
    }

    // Opens a stream, writes the samples and drains it; returns once it is drained.
    void play(const QByteArray& samples)
    {
        const pa_sample_spec spec{PA_SAMPLE_S16LE, ClipRate, 1};
        pa_threaded_mainloop_lock(m_loop);
        pa_stream* stream = pa_stream_new(m_context, "bare stream", &spec, nullptr);
        pa_stream_set_state_callback(
            stream, [](pa_stream*, void* loop) { Signal(loop); }, m_loop);
        pa_stream_connect_playback(stream, nullptr, nullptr, PA_STREAM_NOFLAGS, nullptr, nullptr);
        while (pa_stream_get_state(stream) == PA_STREAM_CREATING)
            pa_threaded_mainloop_wait(m_loop);
        pa_stream_write(stream, samples.constData(), size_t(samples.size()), nullptr, 0, PA_SEEK_RELATIVE);
        pa_operation* drain = pa_stream_drain(
            stream, [](pa_stream*, int, void* loop) { Signal(loop); }, m_loop);
        while (pa_operation_get_state(drain) == PA_OPERATION_RUNNING)
            pa_threaded_mainloop_wait(m_loop);
        pa_operation_unref(drain);
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
        pa_threaded_mainloop_unlock(m_loop);
    }

private:
    static void Signal(void* loop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0); }

    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
};

// Milliseconds from the start to the first sample heard, or nothing when none was.
std::optional<double> TimeToHeard(MonitorRecorder& recorder, const std::function<void()>& play)
{
    std::optional<qint64> sample;
    Clock::time_point start;
    std::thread listener([&] { sample = recorder.nextLoudSample(); });
    // The listener is waiting before the sound starts.
    std::this_thread::sleep_for(20ms);
    start = Clock::now();
    play();
    listener.join();
    if (!sample)
        return std::nullopt;
    return std::chrono::duration<double, std::milli>(recorder.capturedAt(*sample) - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}

int main(int argc, char** argv)
{
    // Like the program, with an application object for the sounds to outlive.
    QCoreApplication application(argc, argv);
    MonitorRecorder recorder;
    BareStreamPlayer bare;
    if (!recorder.start() || !bare.connect()) {
        std::fprintf(stderr, "No sound server to play into and record from\n");
        return 1;
    }
    const QByteArray samples = ToneSamples();
    const QByteArray image = WaveImage(samples);
    const auto playBare = [&] { bare.play(samples); };
    const auto playBlock = [&] { platform::PlayAudioBlock(image); };

    std::vector<double> bareTimes;
    std::vector<double> blockTimes;
    for (int round = -1; round < Rounds; ++round) {
        const std::optional<double> bareTime = TimeToHeard(recorder, playBare);
        std::this_thread::sleep_for(QuietBetweenRounds);
        const std::optional<double> blockTime = TimeToHeard(recorder, playBlock);
        std::this_thread::sleep_for(ClipLength + QuietBetweenRounds);
        if (!bareTime || !blockTime) {
            std::fprintf(stderr, "A sound was not heard on the monitor\n");
            return 1;
        }
        if (round >= 0) {
            bareTimes.push_back(*bareTime);
            blockTimes.push_back(*blockTime);
        }
    }
    platform::StopAllSounds();

    const auto [bareLeast, bareMost] = std::minmax_element(bareTimes.begin(), bareTimes.end());
    const auto [blockLeast, blockMost] = std::minmax_element(blockTimes.begin(), blockTimes.end());
    std::printf("Sound start, %d rounds of a %lld ms tone at %d Hz, medians (least to most):\n",
                Rounds,
                static_cast<long long>(ClipLength.count()),
                ClipRate);
    std::printf("  bare stream on an open connection:        %.1f ms (%.1f to %.1f)\n",
                Median(bareTimes),
                *bareLeast,
                *bareMost);
    std::printf("  PlayAudioBlock to first sample heard:     %.1f ms (%.1f to %.1f)\n",
                Median(blockTimes),
                *blockLeast,
                *blockMost);
    std::printf("  PlayAudioBlock above the bare stream (goal <= 5 ms): %.1f ms\n",
                Median(blockTimes) - Median(bareTimes));
    return 0;
}
