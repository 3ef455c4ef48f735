#include "SoundPlayback.h"

#include "SoundPlayer.h"
#include "SoundServer.h"
#include "SoundWaveImage.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QThreadPool>

#include <future>
#include <thread>

namespace platform {

namespace {

using namespace std::chrono_literals;

// Enough threads that a new sound never waits for an old one to end.
constexpr int MaxOverlappingSounds = 256;
// Stopping takes milliseconds, unless libpulse is stuck, as in a name lookup that never ends.
constexpr auto StopTimeout = 300ms;

// The sounds still playing, the pool of threads that play them and the
// connection to the sound server that they share.
class SoundPlayers
{
public:
    static SoundPlayers& instance()
    {
        // Never destroyed: a stop that is stuck in libpulse may still use it at exit.
        static auto* players = new SoundPlayers;
        return *players;
    }

    void start(SoundClip clip, bool looping)
    {
        auto* player
            = new SoundPlayer(std::move(clip), m_server, looping, [this](SoundPlayer* finished) { forget(finished); });
        // The player connects and waits on the server on its own thread, never on this one.
        const QMutexLocker locker(&m_mutex);
        m_playing.insert(player);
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
        // With every sound gone, the connection ends too, and with it its thread.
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
    if (!clip || clip->samples.isEmpty())
        return false;
    SoundPlayers::instance().start(std::move(*clip), looping);
    // Sounds must not outlive the application object; re-added for every new one.
    qRemovePostRoutine(StopAllSounds);
    qAddPostRoutine(StopAllSounds);
    return true;
}

void StopAllSounds()
{
    // The last stop: one that libpulse still holds up is not waited for again.
    static std::shared_future<void> stopping;
    if (stopping.valid() && stopping.wait_for(0s) != std::future_status::ready)
        return;
    // On a thread of its own, left to itself past the timeout, so that a stuck libpulse cannot stall the exit.
    std::packaged_task<void()> stopAll([] { SoundPlayers::instance().stopAll(); });
    stopping = stopAll.get_future().share();
    std::thread stopper(std::move(stopAll));
    if (stopping.wait_for(StopTimeout) == std::future_status::ready)
        stopper.join();
    else
        stopper.detach();
}

}
