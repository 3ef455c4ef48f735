#pragma once

#include "SoundWaveImage.h"

#include <QRunnable>

#include <pulse/stream.h>

#include <chrono>
#include <condition_variable>
#include <functional>

namespace platform {

class SoundSampleSource;
class SoundServer;

// Plays one clip on the pool thread that runs it, as a stream of its own on the
// server's connection, until the clip has sounded or stop() is called.
class SoundPlayer : public QRunnable
{
public:
    using FinishedHandler = std::function<void(SoundPlayer*)>;

    // Whether the server can play samples in this format.
    static bool CanPlay(const QAudioFormat& format);

    // onFinished runs on the playing thread once the sound is over and its stream is gone.
    SoundPlayer(SoundClip clip, SoundServer& server, bool looping, FinishedHandler onFinished);

    void run() override;

    // Ends the sound soon, from any thread; before run() it keeps the sound from starting.
    void stop();

private:
    void play();
    // Writes all that the server takes at once, and more whenever it asks, until the clip is written.
    void feed(pa_stream* stream, SoundSampleSource& source);
    // Has the server play what it still holds and waits until it has, or a while past the clip's length.
    void drain(pa_stream* stream);
    // With the server's lock held: waits for the server while the condition holds and no stop came.
    template <typename Condition>
    void waitWhile(Condition condition);

    SoundClip m_clip;
    SoundServer& m_server;
    bool m_looping = false;
    FinishedHandler m_onFinished;
    std::chrono::microseconds m_clipLength{};

    // These change only with the server's lock held, and wake the playing thread.
    std::condition_variable_any m_wake;
    bool m_stopRequested = false;
    bool m_drained = false;
    bool m_drainTimedOut = false;
};

}
