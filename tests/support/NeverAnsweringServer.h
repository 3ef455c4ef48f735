#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A sound server address that takes every connection and never answers: a unix
// socket in a folder of its own whose listener holds each connection open until
// the client gives up. It tells how many clients came and how many gave up.
class NeverAnsweringServer
{
public:
    NeverAnsweringServer();
    ~NeverAnsweringServer();
    NeverAnsweringServer(const NeverAnsweringServer&) = delete;
    NeverAnsweringServer& operator=(const NeverAnsweringServer&) = delete;

    // Whether the socket listens.
    bool isListening() const { return m_listener >= 0; }
    // The address in the form PULSE_SERVER takes.
    std::string address() const { return "unix:" + m_socketPath; }
    // Makes it the sound server of every connection this process makes from now on; false
    // when it does not listen. Called before anything connects.
    bool serveThisProcess() const;

    // Connections made so far, those still waiting to be taken included.
    int connections();
    // Connections that their client has closed.
    int connectionsClosedByClient();

private:
    void serve();
    // With the lock held: takes every connection waiting, and notes those whose client closed.
    void takeWaitingLocked();
    void noteClosedLocked();

    std::string m_folder;
    std::string m_socketPath;
    int m_listener = -1;
    int m_wakePipe[2] = {-1, -1};
    std::mutex m_mutex;
    std::vector<int> m_open;
    int m_connections = 0;
    int m_closedByClient = 0;
    std::thread m_thread;
};

}
