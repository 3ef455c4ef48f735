// Several callers at once: the life cycle from several threads, and sessions whose callers stop polling.

#include "EngineTestSupport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <initializer_list>
#include <semaphore>
#include <thread>

namespace {

bool isOneOf(std::int32_t error, std::initializer_list<EngineError> allowed)
{
    for (const EngineError each : allowed) {
        if (error == code(each))
            return true;
    }
    return false;
}

// The voices a speaking caller goes round: each change makes the worker load a voice, which is slow.
constexpr const char* roundParameters[]
    = {"tte=UTF8,vcn=xiaoyan", "tte=UTF8,vcn=Catherine", "tte=UTF8,vcn=vixm", "tte=UTF8,vcn=viterry"};

// Starts the engine once the last one is gone and opens a session on it; the copy of its identifier, or empty.
std::string startAndOpenSession(const char* parameters)
{
    // A start fails while the engine of the last round is still up.
    for (int attempt = 0;; ++attempt) {
        const std::int32_t started = QTTSInit(validConfiguration);
        if (started == 0)
            break;
        EXPECT_EQ(started, code(EngineError::AlreadyInitialized));
        if (started != code(EngineError::AlreadyInitialized) || attempt == 1000000)
            return {};
        std::this_thread::yield();
    }
    std::int32_t error = 0;
    const char* sessionId = QTTSSessionBegin(parameters, &error);
    EXPECT_NE(sessionId, nullptr) << error;
    return sessionId ? sessionId : "";
}

// A caller that starts the engine, opens a session and speaks, while another thread shuts
// the engine down under it. Identifiers are freed when QTTSFini ends their sessions, so the
// shut-down waits until the identifier of the session just opened has been copied.
void speakOnEveryStart(int rounds, std::counting_semaphore<>& copied)
{
    int round = 0;
    for (; round < rounds; ++round) {
        const std::string sessionId = startAndOpenSession(roundParameters[round % std::size(roundParameters)]);
        if (sessionId.empty())
            break;
        copied.release();

        const std::int32_t put = QTTSTextPut(sessionId.c_str(), greetingUtf8.data(), greetingUtf8.size(), "");
        EXPECT_TRUE(isOneOf(put, {EngineError::None, EngineError::NotInitialized, EngineError::UnknownSession})) << put;
        for (int poll = 0; poll < 3; ++poll) {
            std::int32_t length = 0;
            std::int32_t status = 0;
            std::int32_t error = 0;
            QTTSAudioGet(sessionId.c_str(), &length, &status, &error);
            EXPECT_TRUE(isOneOf(error, {EngineError::None, EngineError::NotInitialized, EngineError::UnknownSession}))
                << error;
        }
    }
    // The shut-downs never wait on a caller that gave up.
    copied.release(rounds - round);
}

// Calls that open and name no session, made all the while; none may crash or give a wrong answer.
void callMeanwhile(const std::atomic<bool>& done)
{
    while (!done) {
        std::int32_t error = 0;
        EXPECT_EQ(QTTSSessionBegin("tte=UTF8,spd=11", &error), nullptr);
        EXPECT_TRUE(isOneOf(error, {EngineError::NotInitialized, EngineError::InvalidParameterValue})) << error;
        const std::int32_t put = QTTSTextPut("no-such-session", "a", 1, "");
        EXPECT_TRUE(isOneOf(put, {EngineError::NotInitialized, EngineError::UnknownSession})) << put;
        std::int32_t length = 0;
        std::int32_t status = 0;
        QTTSAudioGet("no-such-session", &length, &status, &error);
        EXPECT_TRUE(isOneOf(error, {EngineError::NotInitialized, EngineError::UnknownSession})) << error;
        const std::int32_t ended = QTTSSessionEnd("no-such-session", "");
        EXPECT_TRUE(isOneOf(ended, {EngineError::NotInitialized, EngineError::UnknownSession})) << ended;
    }
}

TEST(Concurrency, StartsAndShutDownsOnSeveralThreadsLeaveTheEngineWhole)
{
    constexpr int rounds = 200;
    std::counting_semaphore<> copied(0);
    std::atomic<bool> done = false;
    {
        std::jthread speaker([&] { speakOnEveryStart(rounds, copied); });
        std::jthread bystanders[]
            = {std::jthread([&] { callMeanwhile(done); }), std::jthread([&] { callMeanwhile(done); })};
        for (int round = 0; round < rounds; ++round) {
            copied.acquire();
            EXPECT_EQ(QTTSFini(), 0);
        }
        done = true;
    }
    // Whatever the threads left behind, the engine starts and speaks once more.
    QTTSFini();
    ASSERT_EQ(QTTSInit(validConfiguration), 0);
    const Synthesis synthesis = synthesize("tte=UTF8", greetingUtf8);
    EXPECT_EQ(synthesis.audioError, 0);
    EXPECT_GT(rms(synthesis.samples), 100.0);
    EXPECT_EQ(QTTSFini(), 0);
}

} // namespace
