#pragma once

#include <QByteArray>
#include <QProcess>
#include <QTemporaryDir>

namespace soundtest {

// A PulseAudio server of the test's own, kept in a private folder and reached at
// a unix socket there, with a null sink as its only output or with no sink at
// all. It can be killed and started again at the same address, or frozen.
class PrivateSoundServer
{
public:
    enum class Output { NullSink, None };

    explicit PrivateSoundServer(Output output = Output::NullSink);
    ~PrivateSoundServer();
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    // Starts the server and waits until it answers; false when it does not.
    bool start();
    // Ends it at once, as a crash would.
    void kill();
    // Freezes and thaws it, as a server that hangs.
    void pause();
    void resume();

    // The address in the form PULSE_SERVER takes.
    QByteArray address() const;
    // Points the sound clients that this process makes from now on, parec too, at the server.
    void useInThisProcess() const;

private:
    QProcessEnvironment serverEnvironment() const;
    bool answers() const;

    Output m_output = Output::NullSink;
    QTemporaryDir m_folder;
    QProcess m_server;
    bool m_paused = false;
};

}
