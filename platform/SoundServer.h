#pragma once

#include <memory>
#include <mutex>

namespace platform {

class SoundConnection;

// The program's current connection to the PulseAudio server, which sounds share
// for as long as it is good. Sounds talk to the server through libpulse directly
// rather than through a toolkit's audio sink, so that each wait on the server
// has a deadline and the program can end every sound at exit.
class SoundServer
{
public:
    // The current connection while it is good, else a new one; none when not even one could be started.
    std::shared_ptr<SoundConnection> connection();
    // Drops the connection if it is still the current one, so the next sound connects anew.
    void forget(const std::shared_ptr<SoundConnection>& connection);
    // Drops the current connection; it ends with the last sound that uses it.
    void close();

private:
    std::mutex m_mutex;
    std::shared_ptr<SoundConnection> m_current;
};

}
