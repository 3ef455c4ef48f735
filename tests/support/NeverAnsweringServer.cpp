/*
 * Runs a unix-socket listener that accepts clients and never writes to them, counting how many
 * connect and how many later hang up. The constructor makes a private temp folder, binds a
 * nonblocking socket in it and starts a thread running serve(). That thread and the public
 * counters both accept and drain connections under m_mutex, so counts are current whether or not
 * the thread has woken yet. The destructor stops the thread through the wake pipe before closing
 * sockets and removing the folder.
 */
#include "NeverAnsweringServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace testsupport {

NeverAnsweringServer::NeverAnsweringServer()
{
    char folder[] = "/tmp/never-answering.XXXXXX";
    // On failure the listener stays -1 and no thread starts, so isListening is false.
    if (!mkdtemp(folder))
        return;
    m_folder = folder;
    m_socketPath = m_folder + "/native";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The zeroed address keeps the last byte as the terminator even if the path is truncated.
    std::strncpy(address.sun_path, m_socketPath.c_str(), sizeof address.sun_path - 1);
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0 || pipe(m_wakePipe) != 0)
        return;
    if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(listener, 64) != 0) {
        close(listener);
        return;
    }
    m_listener = listener;
    m_thread = std::thread([this] { serve(); });
}

NeverAnsweringServer::~NeverAnsweringServer()
{
    if (m_thread.joinable()) {
        const char stop = 0;
        // A single byte makes poll in serve() return so the thread exits.
        [[maybe_unused]] const auto written = write(m_wakePipe[1], &stop, 1);
        m_thread.join();
    }
    // The thread has been joined, so m_open is used here without the lock.
    for (const int connection : m_open)
        close(connection);
    for (const int end : m_wakePipe) {
        if (end >= 0)
            close(end);
    }
    if (m_listener >= 0)
        close(m_listener);
    if (!m_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

bool NeverAnsweringServer::serveThisProcess() const
{
    // Overwrites any PULSE_SERVER already set.
    return isListening() && setenv("PULSE_SERVER", address().c_str(), 1) == 0;
}

int NeverAnsweringServer::connections()
{
    const std::lock_guard locked(m_mutex);
    takeWaitingLocked();
    return m_connections;
}

int NeverAnsweringServer::connectionsClosedByClient()
{
    const std::lock_guard locked(m_mutex);
    takeWaitingLocked();
    noteClosedLocked();
    return m_closedByClient;
}

void NeverAnsweringServer::takeWaitingLocked()
{
    while (true) {
        // Because the listener is nonblocking, accept4 fails once the queue is empty, which ends
        // the loop. Accepted sockets are nonblocking too, so later reads never block.
        const int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection < 0)
            return;
        m_open.push_back(connection);
        ++m_connections;
    }
}

void NeverAnsweringServer::noteClosedLocked()
{
    // What a client sends is read and dropped; an end of file means it gave up.
    const auto closed = [this](int connection) {
        char bytes[4096];
        while (true) {
            // Reads until EAGAIN, which keeps the connection, or end of file, which closes it,
            // counts it and lets remove_if drop it.
            const ssize_t count = read(connection, bytes, sizeof bytes);
            if (count == 0) {
                close(connection);
                ++m_closedByClient;
                return true;
            }
            if (count < 0)
                return false;
        }
    };
    m_open.erase(std::remove_if(m_open.begin(), m_open.end(), closed), m_open.end());
}

void NeverAnsweringServer::serve()
{
    while (true) {
        // Rebuilt on every pass because m_open changes, with the lock held only while copying.
        std::vector<pollfd> watched{{m_wakePipe[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
        {
            const std::lock_guard locked(m_mutex);
            for (const int connection : m_open)
                watched.push_back({connection, POLLIN, 0});
        }
        // A failed poll, such as one interrupted by a signal, is simply retried.
        if (poll(watched.data(), watched.size(), -1) < 0)
            continue;
        // Any event on the wake pipe ends the thread before any socket is touched.
        if (watched[0].revents)
            return;
        const std::lock_guard locked(m_mutex);
        takeWaitingLocked();
        noteClosedLocked();
    }
}

}
