#pragma once

#include "SoundWaveImage.h"

#include <QAudioDevice>
#include <QMutex>
#include <QRunnable>

#include <functional>

class QEventLoop;

namespace platform {

// Plays one clip on the pool thread that runs it, with an audio sink and event
// loop of that thread, until the clip has sounded or stop() is called.
class SoundPlayer : public QRunnable
{
public:
    using FinishedHandler = std::function<void(SoundPlayer*)>;

    // onFinished runs on the playing thread once the sound is over and its samples are gone.
    SoundPlayer(SoundClip clip, QAudioDevice output, bool looping, FinishedHandler onFinished);

    void run() override;

    // Ends the sound soon, from any thread; before run() it keeps the sound from starting.
    void stop();

private:
    void play();
    bool enterLoop(QEventLoop* loop);
    void leaveLoop();

    SoundClip m_clip;
    QAudioDevice m_output;
    bool m_looping = false;
    FinishedHandler m_onFinished;

    QMutex m_loopMutex;
    QEventLoop* m_loop = nullptr;
    bool m_stopRequested = false;
};

}
