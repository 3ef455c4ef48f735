/*
 * Runs a pulseaudio server of its own whose socket, cookie, state and config all live in a private
 * folder, so tests can use it without touching the user's server. start launches it with the
 * chosen output, waits until pactl info gets an answer, and useInThisProcess then points this
 * process's libpulse at it. pause and resume freeze and thaw the server with signals, and the flag
 * they keep lets the destructor and kill thaw it before it is ended.
 */
#include "PrivateSoundServer.h"

#include "Waiting.h"

#include <QDir>

#include <csignal>

namespace soundtest {

namespace {

using namespace std::chrono_literals;

// Starting takes a while on a busy machine, and longer under the sanitizers.
constexpr auto StartTimeout = 30s;

}

PrivateSoundServer::PrivateSoundServer(Output output)
    : m_output(output)
{
    // The server's environment points its runtime, state and config paths into these folders, so
    // they must exist before start.
    for (const char* folder : {"runtime", "state", "config"})
        QDir(m_folder.path()).mkdir(folder);
}

PrivateSoundServer::~PrivateSoundServer()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    // A stopped process cannot act on SIGTERM, so it is thawed first.
    resume();
    m_server.terminate();
    if (!m_server.waitForFinished(5000))
        kill();
}

bool PrivateSoundServer::start()
{
    QStringList arguments{"--system=no",
                          "--daemonize=no",
                          "--use-pid-file=no",
                          "-n",
                          "--exit-idle-time=-1",
                          "--realtime=no",
                          "--high-priority=no",
                          "--no-cpu-limit"};
    if (m_output == Output::NullSink)
        arguments << "--load=module-null-sink sink_name=private_null";
    // Anonymous authentication lets clients connect without a matching cookie.
    arguments << "--load=module-native-protocol-unix socket=" + m_folder.filePath("native") + " auth-anonymous=1";
    m_server.setProcessEnvironment(serverEnvironment());
    m_server.setStandardInputFile(QProcess::nullDevice());
    m_server.setStandardOutputFile(QProcess::nullDevice());
    m_server.setStandardErrorFile(m_folder.filePath("server.log"));
    m_server.start("pulseaudio", arguments);
    // A server that ends while starting is not waited for.
    return m_server.waitForStarted()
        && WaitUntil([this] { return m_server.state() != QProcess::Running || answers(); }, StartTimeout)
        && m_server.state() == QProcess::Running;
}

void PrivateSoundServer::kill()
{
    m_server.kill();
    m_server.waitForFinished();
    m_paused = false;
}

void PrivateSoundServer::pause()
{
    ::kill(pid_t(m_server.processId()), SIGSTOP);
    m_paused = true;
}

void PrivateSoundServer::resume()
{
    // SIGCONT is sent only after a pause, so resume is harmless on a running server.
    if (m_paused)
        ::kill(pid_t(m_server.processId()), SIGCONT);
    m_paused = false;
}

QByteArray PrivateSoundServer::address() const
{
    return "unix:" + m_folder.filePath("native").toLocal8Bit();
}

void PrivateSoundServer::useInThisProcess() const
{
    // libpulse reads these variables when it connects, so they must be set before this process
    // plays any sound.
    qputenv("PULSE_SERVER", address());
    qputenv("PULSE_COOKIE", m_folder.filePath("cookie").toLocal8Bit());
}

QProcessEnvironment PrivateSoundServer::serverEnvironment() const
{
    // Everything the server keeps goes into the private folder.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The server does not inherit the address that this process may be using itself.
    environment.remove("PULSE_SERVER");
    environment.insert("HOME", m_folder.path());
    environment.insert("XDG_CONFIG_HOME", m_folder.filePath("config"));
    environment.insert("XDG_RUNTIME_DIR", m_folder.filePath("runtime"));
    environment.insert("PULSE_RUNTIME_PATH", m_folder.filePath("runtime"));
    environment.insert("PULSE_STATE_PATH", m_folder.filePath("state"));
    return environment;
}

bool PrivateSoundServer::answers() const
{
    if (m_server.state() != QProcess::Running)
        return false;
    QProcess info;
    QProcessEnvironment environment = serverEnvironment();
    environment.insert("PULSE_SERVER", address());
    // pactl runs with the server's own paths plus the address and cookie, as any client would.
    environment.insert("PULSE_COOKIE", m_folder.filePath("cookie"));
    info.setProcessEnvironment(environment);
    info.start("pactl", {"info"});
    // A pactl that hangs for more than ten seconds counts as no answer.
    return info.waitForFinished(10000) && info.exitStatus() == QProcess::NormalExit && info.exitCode() == 0;
}

}
