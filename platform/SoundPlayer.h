#pragma once

#include "SoundConnection.h"
#include "SoundWaveImage.h"

#include <QRunnable>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace platform {

class SoundSampleSource;
class SoundServer;

// Plays one clip on the pool thread that runs it: connects to the server if no
// sound has, and plays the clip as a stream of its own until it has sounded,
// the server stops playing it in time or stop() is called.
class SoundPlayer : public QRunnable
{
public:
    using FinishedHandler = std::function<void(SoundPlayer*)>;

    // onFinished runs on the playing thread once the sound is over and its stream is gone.
    SoundPlayer(SoundClip clip, SoundServer& server, bool looping, FinishedHandler onFinished);

    void run() override;

    // Ends the sound soon, from any thread; before run() it keeps the sound from starting.
    void stop();

private:
    void playOn(SoundConnection& connection);
    // With the lock held: waits until the server has made the stream.
    bool waitUntilCreated(SoundConnection& connection, pa_stream* stream);
    // With the lock held: writes all that the server takes at once, and more whenever it asks, until the clip is
    // written.
    bool feed(SoundConnection& connection, pa_stream* stream, SoundSampleSource& source);
    bool writeWhatFits(pa_stream* stream, SoundSampleSource& source);
    // With the lock held: has the server play what it still holds and waits until it has.
    void drain(SoundConnection& connection, pa_stream* stream);
    // When the server should have played all that was written: a sound is given its length and a grace.
    SoundClock::time_point playedBy() const;
    // The connection that stop() wakes.
    void setConnection(std::shared_ptr<SoundConnection> connection);

    SoundClip m_clip;
    SoundServer& m_server;
    bool m_looping = false;
    FinishedHandler m_onFinished;
    std::atomic<bool> m_stopRequested = false;
    std::mutex m_connectionMutex;
    std::shared_ptr<SoundConnection> m_connection;
    SoundClock::time_point m_startedAt;
    quint64 m_bytesWritten = 0;
};

}
