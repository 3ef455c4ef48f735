#include "SoundPlayer.h"

#include "SoundSampleSource.h"

#include <QAudioSink>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMutexLocker>
#include <QTimer>

#include <chrono>

namespace platform {

namespace {

using namespace std::chrono_literals;

// How often a sink that took its last samples is asked whether they have sounded.
constexpr auto DrainCheckInterval = 20ms;
// How long beyond the clip's rest a stalled sink is given before the sound is ended.
constexpr auto DrainGrace = 1s;

}

SoundPlayer::SoundPlayer(SoundClip clip, QAudioDevice output, bool looping, FinishedHandler onFinished)
    : m_clip(std::move(clip))
    , m_output(std::move(output))
    , m_looping(looping)
    , m_onFinished(std::move(onFinished))
{ }

void SoundPlayer::run()
{
    play();
    m_onFinished(this);
}

void SoundPlayer::stop()
{
    QMutexLocker locker(&m_loopMutex);
    m_stopRequested = true;
    if (m_loop)
        QMetaObject::invokeMethod(m_loop, &QEventLoop::quit, Qt::QueuedConnection);
}

void SoundPlayer::play()
{
    const qint64 frames = m_clip.samples.size() / m_clip.format.bytesPerFrame();
    const qint64 clipUSecs = frames * 1'000'000 / m_clip.format.sampleRate();
    SoundSampleSource source(std::move(m_clip.samples), m_looping);
    source.open(QIODevice::ReadOnly);
    QEventLoop loop;
    if (!enterLoop(&loop))
        return;

    QAudioSink sink(m_output, m_clip.format);
    QTimer drainCheck;
    QDeadlineTimer drainDeadline;
    // The sink goes idle once it has taken the last samples, which sound a little later.
    QObject::connect(&sink, &QAudioSink::stateChanged, &loop, [&](QAudio::State state) {
        if (state == QAudio::StoppedState) {
            loop.quit();
        } else if (state == QAudio::IdleState && source.atEnd() && !drainCheck.isActive()) {
            const auto rest = std::chrono::microseconds(clipUSecs - sink.processedUSecs());
            drainDeadline.setRemainingTime(std::max(rest, 0us) + DrainGrace);
            drainCheck.start(DrainCheckInterval);
        }
    });
    QObject::connect(&drainCheck, &QTimer::timeout, &loop, [&] {
        if (sink.processedUSecs() >= clipUSecs || drainDeadline.hasExpired())
            loop.quit();
    });

    sink.start(&source);
    if (sink.state() != QAudio::StoppedState)
        loop.exec();
    leaveLoop();
    sink.stop();
}

bool SoundPlayer::enterLoop(QEventLoop* loop)
{
    QMutexLocker locker(&m_loopMutex);
    m_loop = m_stopRequested ? nullptr : loop;
    return m_loop != nullptr;
}

void SoundPlayer::leaveLoop()
{
    QMutexLocker locker(&m_loopMutex);
    m_loop = nullptr;
}

}
