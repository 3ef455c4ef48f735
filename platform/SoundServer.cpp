#include "SoundServer.h"

#include "SoundConnection.h"

namespace platform {

std::shared_ptr<SoundConnection> SoundServer::connection()
{
    const std::lock_guard locked(m_mutex);
    // A connection that broke is replaced; the sounds still on it finish with it.
    if (!m_current || m_current->isBroken())
        m_current = SoundConnection::Open();
    return m_current;
}

void SoundServer::forget(const std::shared_ptr<SoundConnection>& connection)
{
    const std::lock_guard locked(m_mutex);
    if (m_current == connection)
        m_current.reset();
}

void SoundServer::close()
{
    // Its loop's thread is ended outside the lock.
    std::shared_ptr<SoundConnection> closing;
    {
        const std::lock_guard locked(m_mutex);
        closing.swap(m_current);
    }
}

}
