// The worker watched and held through its events: read-ahead, chunks that stay intact, the
// timeout of a stalled synthesis, callers that stop polling, and audio that never came.

#include "EngineTestSupport.h"
#include "WorkerEvents.h"

#include <espeak-ng/speak_lib.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Far longer than anything here takes, even on a slow machine under the sanitizers.
constexpr auto generously = 60s;

// Tells when the worker waits for a caller, and holds it at a moment of the next synthesis:
// as it begins, or once espeak-ng has made all of its audio and before it ends.
class WorkerWatch : public WorkerEvents
{
public:
    enum class Moment {
        Begun,
        Spoken,
    };

    WorkerWatch() { setWorkerEvents(this); }
    ~WorkerWatch() override
    {
        release();
        setWorkerEvents(nullptr);
    }

    void holdNextSynthesis(Moment moment = Moment::Begun)
    {
        const std::lock_guard lock(m_mutex);
        m_holdNext = true;
        m_holdAt = moment;
    }

    bool waitUntilHeld()
    {
        return waitFor([this] { return m_held; });
    }
    bool waitUntilWaitingForCaller()
    {
        return waitFor([this] { return m_waitingForCaller; });
    }

    void release()
    {
        const std::lock_guard lock(m_mutex);
        m_held = false;
        m_holdNext = false;
        m_changed.notify_all();
    }

    void synthesisBegun() override { holdAt(Moment::Begun); }
    void synthesisSpoken() override { holdAt(Moment::Spoken); }

    void waitingForCaller() override
    {
        const std::lock_guard lock(m_mutex);
        m_waitingForCaller = true;
        m_changed.notify_all();
    }

private:
    void holdAt(Moment moment)
    {
        std::unique_lock lock(m_mutex);
        if (!m_holdNext || m_holdAt != moment)
            return;
        m_holdNext = false;
        m_held = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_held; });
    }

    template <typename Condition>
    bool waitFor(Condition condition)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, generously, condition);
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_holdNext = false;
    Moment m_holdAt = Moment::Begun;
    bool m_held = false;
    bool m_waitingForCaller = false;
};

std::string configurationWithTimeout(std::chrono::milliseconds timeout)
{
    return "server_url=localhost,appid=5a1b2c3d,timeout=" + std::to_string(timeout.count());
}

struct Poll
{
    const void* chunk = nullptr;
    std::int32_t length = 0;
    std::int32_t status = 0;
    std::int32_t error = 0;
};

Poll poll(const char* sessionId)
{
    Poll answer;
    answer.chunk = QTTSAudioGet(sessionId, &answer.length, &answer.status, &answer.error);
    return answer;
}

// Polls until a chunk with bytes, the end or an error comes.
Poll firstChunk(const char* sessionId)
{
    Poll answer;
    do
        answer = poll(sessionId);
    while (answer.length == 0 && answer.status != SynthesisStatusDataEnded && answer.error == 0);
    return answer;
}

const char* beginSession(const char* parameters)
{
    std::int32_t error = 0;
    const char* sessionId = QTTSSessionBegin(parameters, &error);
    EXPECT_EQ(error, 0);
    return sessionId;
}

class Worker : public ::testing::Test
{
protected:
    void TearDown() override
    {
        watch.release();
        QTTSFini();
    }

    WorkerWatch watch;
};

TEST_F(Worker, MakesOnlyAFewSecondsOfAudioAheadOfACallerThatDoesNotPoll)
{
    ASSERT_EQ(QTTSInit(validConfiguration), 0);
    const std::string text = longChineseText(); // minutes of audio
    const char* sessionId = beginSession("tte=UTF8,auf=audio/L16;rate=16000");
    ASSERT_EQ(QTTSTextPut(sessionId, text.data(), text.size(), ""), 0);

    ASSERT_TRUE(watch.waitUntilWaitingForCaller()) << "the worker never stopped to wait for the caller";
    const Poll held = poll(sessionId);
    const std::int32_t bytesPerSecond = 2 * 16000;
    EXPECT_GT(held.length, 5 * bytesPerSecond);
    EXPECT_LT(held.length, 11 * bytesPerSecond);
    EXPECT_EQ(held.status, 1);
    EXPECT_EQ(QTTSSessionEnd(sessionId, ""), 0);
}

TEST_F(Worker, AChunkStaysIntactWhileTheSynthesisGoesOn)
{
    ASSERT_EQ(QTTSInit(validConfiguration), 0);
    const std::string text = longChineseText();
    const char* sessionId = beginSession("tte=UTF8,spd=0");
    ASSERT_EQ(QTTSTextPut(sessionId, text.data(), text.size(), ""), 0);
    const Poll first = firstChunk(sessionId);
    ASSERT_GT(first.length, 0);
    ASSERT_NE(first.status, SynthesisStatusDataEnded) << "the text is long enough to come in several chunks";
    const std::vector<char> copy(static_cast<const char*>(first.chunk),
                                 static_cast<const char*>(first.chunk) + first.length);

    // By then the worker has made seconds of audio more.
    ASSERT_TRUE(watch.waitUntilWaitingForCaller());
    EXPECT_EQ(std::memcmp(first.chunk, copy.data(), copy.size()), 0);
    EXPECT_EQ(QTTSSessionEnd(sessionId, ""), 0);
}

TEST_F(Worker, ASynthesisStalledPastItsTimeoutEndsWithTheTimeoutError)
{
    ASSERT_EQ(QTTSInit(configurationWithTimeout(100ms).c_str()), 0);
    watch.holdNextSynthesis();
    const char* sessionId = beginSession("tte=UTF8");
    ASSERT_EQ(QTTSTextPut(sessionId, greetingUtf8.data(), greetingUtf8.size(), ""), 0);
    ASSERT_TRUE(watch.waitUntilHeld());

    // The worker stays held: the caller learns of the timeout from its own polls.
    Poll answer;
    const auto giveUp = Clock::now() + generously;
    do
        answer = poll(sessionId);
    while (answer.error == 0 && answer.status != SynthesisStatusDataEnded && Clock::now() < giveUp);
    EXPECT_EQ(answer.error, code(EngineError::SynthesisTimeout));
    EXPECT_EQ(answer.status, SynthesisStatusDataEnded);
    EXPECT_EQ(answer.chunk, nullptr);
    watch.release();
    EXPECT_EQ(QTTSSessionEnd(sessionId, ""), 0);
}

TEST_F(Worker, ASynthesisWhoseAudioWasAllTakenBeforeItEndedSucceeds)
{
    ASSERT_EQ(QTTSInit(validConfiguration), 0);
    watch.holdNextSynthesis(WorkerWatch::Moment::Spoken);
    const char* sessionId = beginSession("tte=UTF8");
    ASSERT_EQ(QTTSTextPut(sessionId, greetingUtf8.data(), greetingUtf8.size(), ""), 0);
    ASSERT_TRUE(watch.waitUntilHeld());

    // The caller takes every bit of audio while the worker has yet to end the synthesis.
    std::vector<std::int16_t> samples;
    Poll answer;
    do {
        answer = poll(sessionId);
        const auto more = samplesFromBytes({static_cast<const char*>(answer.chunk), std::size_t(answer.length)});
        samples.insert(samples.end(), more.begin(), more.end());
    } while (answer.length > 0 && answer.error == 0);
    ASSERT_EQ(answer.error, 0);
    ASSERT_NE(answer.status, SynthesisStatusDataEnded);
    ASSERT_FALSE(samples.empty());

    watch.release();
    EXPECT_EQ(collectAudio(sessionId, samples), 0) << "audio made and taken counts as audio";
    EXPECT_GT(rms(samples), 100.0);
    EXPECT_EQ(QTTSSessionEnd(sessionId, ""), 0);
}

// How long the worker takes for the text at full speed, with a caller that polls all the time.
std::chrono::milliseconds fullSpeedTime(const std::string& parameters, std::string_view text)
{
    auto slowest = Clock::duration::zero();
    for (int run = 0; run < 2; ++run) {
        const auto start = Clock::now();
        EXPECT_EQ(synthesize(parameters, text).audioError, 0);
        slowest = std::max(slowest, Clock::now() - start);
    }
    return std::chrono::ceil<std::chrono::milliseconds>(slowest);
}

TEST_F(Worker, CallersThatStopPollingHoldUpNoOtherSession)
{
    const std::string text = longChineseText();
    const std::string parameters = "tte=UTF8,spd=10";
    ASSERT_EQ(QTTSInit(validConfiguration), 0);
    const std::vector<std::int16_t> reference = synthesize(parameters, text).samples;
    const auto oneText = fullSpeedTime(parameters, text);
    ASSERT_EQ(QTTSFini(), 0);

    // Each text fits its timeout ten times over, so a slower moment does not break it.
    const auto timeout = 10 * oneText;
    ASSERT_EQ(QTTSInit(configurationWithTimeout(timeout).c_str()), 0);
    watch.holdNextSynthesis();
    const char* ahead = beginSession("tte=UTF8");
    ASSERT_EQ(QTTSTextPut(ahead, greetingUtf8.data(), greetingUtf8.size(), ""), 0);
    ASSERT_TRUE(watch.waitUntilHeld());

    constexpr int stalledCallers = 3;
    std::vector<std::string> stalled;
    for (int caller = 0; caller < stalledCallers; ++caller) {
        stalled.emplace_back(beginSession(parameters.c_str()));
        ASSERT_EQ(QTTSTextPut(stalled.back().c_str(), text.data(), text.size(), ""), 0);
    }
    const char* polling = beginSession("tte=UTF8");
    ASSERT_EQ(QTTSTextPut(polling, greetingUtf8.data(), greetingUtf8.size(), ""), 0);
    // The worker is held until the polling caller has queued for longer than its timeout,
    // so only time in the queue not counting lets it through.
    std::this_thread::sleep_until(Clock::now() + timeout + 10ms);
    watch.release();

    std::vector<std::int16_t> spoken;
    EXPECT_EQ(collectAudio(polling, spoken), 0) << "queued behind " << stalledCallers << " texts of " << oneText.count()
                                                << " ms, timeout " << timeout.count() << " ms";
    EXPECT_GT(rms(spoken), 100.0);

    // The callers that stopped polling still get their whole audio when they come back.
    for (const std::string& sessionId : stalled) {
        std::vector<std::int16_t> samples;
        EXPECT_EQ(collectAudio(sessionId.c_str(), samples), 0);
        EXPECT_NEAR(double(samples.size()), double(reference.size()), 0.01 * reference.size());
        EXPECT_EQ(QTTSSessionEnd(sessionId.c_str(), ""), 0);
    }
    EXPECT_EQ(QTTSSessionEnd(polling, ""), 0);
    EXPECT_EQ(QTTSSessionEnd(ahead, ""), 0);
}

// Another user of espeak-ng in the process takes its audio at the moment the worker begins.
class AudioTakenAway : public WorkerEvents
{
public:
    AudioTakenAway() { setWorkerEvents(this); }
    ~AudioTakenAway() override { setWorkerEvents(nullptr); }

    void synthesisBegun() override { espeak_SetSynthCallback(heardElsewhere); }

private:
    static int heardElsewhere(short*, int, espeak_EVENT*) { return 0; }
};

TEST(WorkerWithoutAudio, ASynthesisThatGotNoAudioFailsRatherThanEndingEmpty)
{
    const AudioTakenAway takenAway;
    ASSERT_EQ(QTTSInit(validConfiguration), 0);
    const Synthesis synthesis = synthesize("tte=UTF8", greetingUtf8);
    EXPECT_EQ(synthesis.putError, 0);
    EXPECT_EQ(synthesis.audioError, code(EngineError::SynthesisFailed));
    EXPECT_TRUE(synthesis.samples.empty());
    EXPECT_EQ(QTTSFini(), 0);
}

} // namespace
