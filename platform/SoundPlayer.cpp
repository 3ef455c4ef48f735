#include "SoundPlayer.h"

#include "SoundSampleSource.h"
#include "SoundServer.h"

#include <pulse/channelmap.h>
#include <pulse/sample.h>

namespace platform {

namespace {

using namespace std::chrono_literals;
using Outcome = SoundConnection::Outcome;

// How long past its length a sound is given to be played out, once its stream is made.
constexpr auto PlaybackGrace = 2s;

bool IsPlaying(pa_stream* stream)
{
    return pa_stream_get_state(stream) == PA_STREAM_READY;
}

}

SoundPlayer::SoundPlayer(SoundClip clip, SoundServer& server, bool looping, FinishedHandler onFinished)
    : m_clip(std::move(clip))
    , m_server(server)
    , m_looping(looping)
    , m_onFinished(std::move(onFinished))
{ }

void SoundPlayer::run()
{
    if (const std::shared_ptr<SoundConnection> connection = m_stopRequested ? nullptr : m_server.connection()) {
        setConnection(connection);
        playOn(*connection);
        setConnection(nullptr);
        // The next sound connects anew rather than on a connection that broke.
        if (connection->isBroken())
            m_server.forget(connection);
    }
    m_onFinished(this);
}

void SoundPlayer::stop()
{
    m_stopRequested = true;
    std::shared_ptr<SoundConnection> connection;
    {
        const std::lock_guard locked(m_connectionMutex);
        connection = m_connection;
    }
    // A sound that has no connection yet sees the flag before its first wait.
    if (connection)
        connection->wakeAll();
}

void SoundPlayer::setConnection(std::shared_ptr<SoundConnection> connection)
{
    const std::lock_guard locked(m_connectionMutex);
    m_connection = std::move(connection);
}

void SoundPlayer::playOn(SoundConnection& connection)
{
    if (connection.waitForServer(m_stopRequested) != Outcome::Done
        || !connection.hasDefaultOutput(SoundClock::now() + SoundConnection::AnswerTimeout, m_stopRequested))
        return;
    // Channels come in the order that WAV files use.
    pa_channel_map channels;
    pa_channel_map_init_extend(&channels, m_clip.layout.channels, PA_CHANNEL_MAP_WAVEEX);
    SoundSampleSource source(std::move(m_clip.samples), m_looping);

    const std::lock_guard locked(connection);
    pa_stream* stream = pa_stream_new(connection.context(), "Sound", &m_clip.layout, &channels);
    if (!stream)
        return;
    pa_stream_set_state_callback(stream, SoundConnection::StreamChanged, &connection);
    pa_stream_set_write_callback(stream, SoundConnection::StreamWritable, &connection);
    if (pa_stream_connect_playback(stream, nullptr, nullptr, PA_STREAM_NOFLAGS, nullptr, nullptr) == 0
        && waitUntilCreated(connection, stream) && feed(connection, stream, source) && !m_looping)
        drain(connection, stream);
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
}

bool SoundPlayer::waitUntilCreated(SoundConnection& connection, pa_stream* stream)
{
    const Outcome outcome
        = connection.waitUntil(SoundClock::now() + SoundConnection::AnswerTimeout, m_stopRequested, [stream] {
              return pa_stream_get_state(stream) != PA_STREAM_CREATING;
          });
    if (outcome == Outcome::TimedOut)
        connection.giveUp();
    m_startedAt = SoundClock::now();
    return outcome == Outcome::Done && IsPlaying(stream);
}

bool SoundPlayer::feed(SoundConnection& connection, pa_stream* stream, SoundSampleSource& source)
{
    const size_t frameSize = pa_frame_size(&m_clip.layout);
    while (writeWhatFits(stream, source) && !source.atEnd()) {
        // The server asks for more as it plays; one that stopped playing runs out of time.
        const Outcome outcome = connection.waitUntil(playedBy(), m_stopRequested, [stream, frameSize] {
            const size_t writable = pa_stream_writable_size(stream);
            return !IsPlaying(stream) || (writable != size_t(-1) && writable >= frameSize);
        });
        if (outcome != Outcome::Done || !IsPlaying(stream))
            return false;
    }
    return source.atEnd();
}

bool SoundPlayer::writeWhatFits(pa_stream* stream, SoundSampleSource& source)
{
    const size_t writable = pa_stream_writable_size(stream);
    if (writable == size_t(-1))
        return false;
    // All the server takes goes at once, so the sound starts without waiting for a later round.
    qsizetype room = qsizetype(writable - writable % pa_frame_size(&m_clip.layout));
    while (room > 0 && !source.atEnd()) {
        const QByteArrayView piece = source.next(room);
        if (pa_stream_write(stream, piece.data(), size_t(piece.size()), nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return false;
        m_bytesWritten += quint64(piece.size());
        room -= piece.size();
    }
    return true;
}

void SoundPlayer::drain(SoundConnection& connection, pa_stream* stream)
{
    // Draining also starts a clip shorter than the server's pre-buffer.
    connection.finish(pa_stream_drain(stream, SoundConnection::StreamDone, &connection), playedBy(), m_stopRequested);
}

SoundClock::time_point SoundPlayer::playedBy() const
{
    return m_startedAt + std::chrono::microseconds(pa_bytes_to_usec(m_bytesWritten, &m_clip.layout)) + PlaybackGrace;
}

}
