#include "SoundPlayer.h"

#include "SoundSampleSource.h"
#include "SoundServer.h"

#include <pulse/channelmap.h>
#include <pulse/sample.h>

#include <chrono>
#include <mutex>
#include <optional>

namespace platform {

namespace {

using namespace std::chrono_literals;

// How long beyond the clip's length a sink that does not finish playing it is given.
constexpr auto DrainGrace = 1s;

std::optional<pa_sample_format_t> SampleFormatFor(QAudioFormat::SampleFormat format)
{
    switch (format) {
    case QAudioFormat::UInt8:
        return PA_SAMPLE_U8;
    case QAudioFormat::Int16:
        return PA_SAMPLE_S16LE;
    case QAudioFormat::Int32:
        return PA_SAMPLE_S32LE;
    case QAudioFormat::Float:
        return PA_SAMPLE_FLOAT32LE;
    default:
        return std::nullopt;
    }
}

std::optional<pa_sample_spec> SampleSpecFor(const QAudioFormat& format)
{
    const std::optional<pa_sample_format_t> sampleFormat = SampleFormatFor(format.sampleFormat());
    if (!sampleFormat || format.channelCount() <= 0 || format.channelCount() > PA_CHANNELS_MAX
        || format.sampleRate() <= 0)
        return std::nullopt;
    const pa_sample_spec spec{*sampleFormat, quint32(format.sampleRate()), quint8(format.channelCount())};
    return pa_sample_spec_valid(&spec) ? std::optional(spec) : std::nullopt;
}

std::chrono::microseconds ClipLength(const SoundClip& clip)
{
    const qint64 frames = clip.samples.size() / clip.format.bytesPerFrame();
    return std::chrono::microseconds(frames * 1'000'000 / clip.format.sampleRate());
}

bool IsPlaying(pa_stream* stream)
{
    return pa_stream_get_state(stream) == PA_STREAM_READY;
}

}

bool SoundPlayer::CanPlay(const QAudioFormat& format)
{
    return SampleSpecFor(format).has_value();
}

SoundPlayer::SoundPlayer(SoundClip clip, SoundServer& server, bool looping, FinishedHandler onFinished)
    : m_clip(std::move(clip))
    , m_server(server)
    , m_looping(looping)
    , m_onFinished(std::move(onFinished))
    , m_clipLength(ClipLength(m_clip))
{ }

void SoundPlayer::run()
{
    play();
    m_onFinished(this);
}

void SoundPlayer::stop()
{
    const std::lock_guard locked(m_server);
    m_stopRequested = true;
    m_wake.notify_all();
}

template <typename Condition>
void SoundPlayer::waitWhile(Condition condition)
{
    while (!m_stopRequested && condition())
        m_wake.wait(m_server);
}

void SoundPlayer::play()
{
    const std::optional<pa_sample_spec> spec = SampleSpecFor(m_clip.format);
    if (!spec)
        return;
    // Channels come in the order that WAV files use.
    pa_channel_map channels;
    pa_channel_map_init_extend(&channels, spec->channels, PA_CHANNEL_MAP_WAVEEX);

    SoundSampleSource source(std::move(m_clip.samples), m_looping);

    const std::lock_guard locked(m_server);
    if (m_stopRequested)
        return;
    pa_stream* stream = pa_stream_new(m_server.context(), "Sound", &*spec, &channels);
    if (!stream)
        return;
    // Each sound is woken only by what happens to its own stream.
    pa_stream_set_state_callback(
        stream, [](pa_stream*, void* player) { static_cast<SoundPlayer*>(player)->m_wake.notify_all(); }, this);
    pa_stream_set_write_callback(
        stream, [](pa_stream*, size_t, void* player) { static_cast<SoundPlayer*>(player)->m_wake.notify_all(); }, this);
    if (pa_stream_connect_playback(stream, nullptr, nullptr, PA_STREAM_NOFLAGS, nullptr, nullptr) == 0) {
        waitWhile([stream] { return pa_stream_get_state(stream) == PA_STREAM_CREATING; });
        feed(stream, source);
        if (!m_looping)
            drain(stream);
    }
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
}

void SoundPlayer::feed(pa_stream* stream, SoundSampleSource& source)
{
    const qsizetype frameSize = m_clip.format.bytesPerFrame();
    // All the server takes goes at once, so the sound starts without waiting for a later round.
    while (!m_stopRequested && IsPlaying(stream) && !source.atEnd()) {
        const size_t writable = pa_stream_writable_size(stream);
        qsizetype room = writable == size_t(-1) ? 0 : qsizetype(writable) - qsizetype(writable) % frameSize;
        while (room > 0 && !source.atEnd()) {
            const QByteArrayView piece = source.next(room);
            if (pa_stream_write(stream, piece.data(), size_t(piece.size()), nullptr, 0, PA_SEEK_RELATIVE) < 0)
                return;
            room -= piece.size();
        }
        // The server asks for more once it has played some.
        if (!source.atEnd())
            m_wake.wait(m_server);
    }
}

void SoundPlayer::drain(pa_stream* stream)
{
    if (m_stopRequested || !IsPlaying(stream))
        return;
    const auto drained = [](pa_stream*, int, void* data) {
        auto* player = static_cast<SoundPlayer*>(data);
        player->m_drained = true;
        player->m_wake.notify_all();
    };
    const auto timedOut = [](pa_mainloop_api*, pa_time_event*, const timeval*, void* data) {
        auto* player = static_cast<SoundPlayer*>(data);
        player->m_drainTimedOut = true;
        player->m_wake.notify_all();
    };
    // Draining also starts a clip shorter than the server's pre-buffer.
    pa_operation* operation = pa_stream_drain(stream, drained, this);
    if (!operation)
        return;
    pa_time_event* deadline = m_server.startTimer(m_clipLength + DrainGrace, timedOut, this);
    waitWhile([&] { return !m_drained && !m_drainTimedOut && IsPlaying(stream); });
    m_server.stopTimer(deadline);
    // An answer that comes later must not reach this player any more.
    if (pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
        pa_operation_cancel(operation);
    pa_operation_unref(operation);
}

}
