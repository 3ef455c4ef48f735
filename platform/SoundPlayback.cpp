#include "SoundPlayback.h"

#include "SoundPlayer.h"
#include "SoundServer.h"
#include "SoundWaveImage.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QThreadPool>

namespace platform {

namespace {

// Enough threads that a new sound never waits for an old one to end.
constexpr int MaxOverlappingSounds = 256;

// The sounds still playing, the pool of threads that play them and their
// connection to the sound server, which lasts as long as any sound does.
class SoundPlayers
{
public:
    static SoundPlayers& instance()
    {
        static SoundPlayers players;
        return players;
    }

    ~SoundPlayers() { stopAll(); }

    bool start(SoundClip clip, bool looping)
    {
        if (!SoundPlayer::CanPlay(clip.format))
            return false;
        QMutexLocker locker(&m_mutex);
        // A connection that broke is dropped once no sound uses it, and made anew.
        if (m_playing.isEmpty() && !m_server.isReady())
            m_server.close();
        if (!m_server.open() || !m_server.hasDefaultOutput())
            return false;

        auto* player
            = new SoundPlayer(std::move(clip), m_server, looping, [this](SoundPlayer* finished) { forget(finished); });
        m_playing.insert(player);
        m_threads.start(player);
        return true;
    }

    void stopAll()
    {
        {
            QMutexLocker locker(&m_mutex);
            for (SoundPlayer* player : std::as_const(m_playing))
                player->stop();
        }
        m_threads.waitForDone();
        // With every stream gone, the connection ends too, and with it its thread.
        QMutexLocker locker(&m_mutex);
        if (m_playing.isEmpty())
            m_server.close();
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
    SoundServer m_server;
    QThreadPool m_threads;
};

}

bool PlayAudioBlock(const QByteArray& wavImage, bool looping)
{
    std::optional<SoundClip> clip = ParseWaveImage(wavImage);
    if (!clip || clip->samples.isEmpty() || !SoundPlayers::instance().start(std::move(*clip), looping))
        return false;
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
