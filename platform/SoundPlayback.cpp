#include "SoundPlayback.h"

#include "SoundPlayer.h"
#include "SoundWaveImage.h"

#include <QCoreApplication>
#include <QMediaDevices>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QThreadPool>

namespace platform {

namespace {

// Enough threads that a new sound never waits for an old one to end.
constexpr int MaxOverlappingSounds = 256;

// The sounds still playing and the pool of threads that play them.
class SoundPlayers
{
public:
    static SoundPlayers& instance()
    {
        static SoundPlayers players;
        return players;
    }

    void start(SoundClip clip, const QAudioDevice& output, bool looping)
    {
        auto* player
            = new SoundPlayer(std::move(clip), output, looping, [this](SoundPlayer* finished) { forget(finished); });
        {
            QMutexLocker locker(&m_mutex);
            m_playing.insert(player);
        }
        m_threads.start(player);
    }

    void stopAll()
    {
        {
            QMutexLocker locker(&m_mutex);
            for (SoundPlayer* player : std::as_const(m_playing))
                player->stop();
        }
        m_threads.waitForDone();
    }

private:
    SoundPlayers()
    {
        m_threads.setMaxThreadCount(MaxOverlappingSounds);
        // A thread whose sound is over ends at once instead of idling in the pool.
        m_threads.setExpiryTimeout(0);
    }

    void forget(SoundPlayer* player)
    {
        QMutexLocker locker(&m_mutex);
        m_playing.remove(player);
    }

    QMutex m_mutex;
    QSet<SoundPlayer*> m_playing;
    QThreadPool m_threads;
};

}

bool PlayAudioBlock(const QByteArray& wavImage, bool looping)
{
    std::optional<SoundClip> clip = ParseWaveImage(wavImage);
    if (!clip || clip->samples.isEmpty())
        return false;
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull() || !output.isFormatSupported(clip->format))
        return false;

    SoundPlayers::instance().start(std::move(*clip), output, looping);
    // Sounds must not outlive the application object; re-added for every new one.
    qRemovePostRoutine(StopAllSounds);
    qAddPostRoutine(StopAllSounds);
    return true;
}

void StopAllSounds()
{
    SoundPlayers::instance().stopAll();
}

}
