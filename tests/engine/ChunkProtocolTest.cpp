// How audio is handed out: chunks, the end status, empty answers, and sessions ended midway.

#include "EngineTestSupport.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace {

using ChunkProtocol = RunningEngine;
using Clock = std::chrono::steady_clock;

// Records a failure when the engine reports an error, but still returns whatever identifier came
// back, so the test decides what to do with a null one.
const char* beginSession(const char* parameters)
{
    std::int32_t error = 0;
    const char* sessionId = QTTSSessionBegin(parameters, &error);
    EXPECT_EQ(error, 0);
    return sessionId;
}

// The outputs start at -1, so one that the call leaves unwritten stands out instead of reading as
// a plausible 0 or 1.
struct Poll
{
    const void* chunk = nullptr;
    std::int32_t length = -1;
    std::int32_t status = -1;
    std::int32_t error = -1;
};

Poll poll(const char* sessionId)
{
    Poll answer;
    answer.chunk = QTTSAudioGet(sessionId, &answer.length, &answer.status, &answer.error);
    return answer;
}

// Every answer before the last must carry status 1, and an address must come exactly when the
// length is non-zero. The 10000-poll bound turns a hang into a failure. More than 16000 bytes
// means more than 8000 samples.
TEST_F(ChunkProtocol, StatusTwoComesOnceWithTheLastChunkAndThenStays)
{
    const char* sessionId = beginSession("tte=UTF8");
    ASSERT_EQ(QTTSTextPut(sessionId, greetingUtf8.data(), greetingUtf8.size(), ""), 0);
    Poll answer;
    int polls = 0;
    std::size_t bytes = 0;
    do {
        answer = poll(sessionId);
        ASSERT_EQ(answer.error, 0);
        ASSERT_TRUE(answer.status == 1 || answer.status == SynthesisStatusDataEnded) << answer.status;
        EXPECT_EQ(answer.chunk == nullptr, answer.length == 0) << "an address comes with bytes, and only then";
        bytes += answer.length;
        ASSERT_LT(++polls, 10000);
    } while (answer.status != SynthesisStatusDataEnded);
    EXPECT_GT(answer.length, 0) << "the last chunk comes with status 2";
    EXPECT_GT(bytes, 16000u);

    // The ended status must stick, with no address, no bytes and no error.
    for (int i = 0; i < 2; ++i) {
        const Poll after = poll(sessionId);
        EXPECT_EQ(after.chunk, nullptr);
        EXPECT_EQ(after.length, 0);
        EXPECT_EQ(after.status, SynthesisStatusDataEnded);
        EXPECT_EQ(after.error, 0);
    }
    EXPECT_EQ(QTTSSessionEnd(sessionId, ""), 0);
}

TEST_F(ChunkProtocol, EmptyAnswersWaitInsteadOfSpinning)
{
    // The worker makes one synthesis at a time, so the second session waits behind the first.
    const std::string text = longChineseText();
    // Both sessions are opened before either text is put, and the busy one gets the long text with
    // spd=0, so its synthesis must outlast the five polls.
    const char* busy = beginSession("tte=UTF8,spd=0");
    const char* waiting = beginSession("tte=UTF8");
    ASSERT_EQ(QTTSTextPut(busy, text.data(), text.size(), ""), 0);
    ASSERT_EQ(QTTSTextPut(waiting, greetingUtf8.data(), greetingUtf8.size(), ""), 0);

    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        const Poll answer = poll(waiting);
        const auto waited = Clock::now() - start;
        ASSERT_EQ(answer.chunk, nullptr) << "the first session is still being spoken";
        EXPECT_EQ(answer.length, 0);
        EXPECT_EQ(answer.status, 1);
        EXPECT_EQ(answer.error, 0);
        // Each empty poll must take at least 5 ms instead of returning at once.
        EXPECT_GE(waited, std::chrono::milliseconds(5));
    }
    // Ending the busy session midway lets the worker reach the waiting one, which must then give
    // audible speech.
    EXPECT_EQ(QTTSSessionEnd(busy, ""), 0);
    std::vector<std::int16_t> samples;
    EXPECT_EQ(collectAudio(waiting, samples), 0);
    EXPECT_GT(rms(samples), 100.0);
    EXPECT_EQ(QTTSSessionEnd(waiting, ""), 0);
}

TEST_F(ChunkProtocol, EndingASessionMidwayDropsItsAudioAndFreesTheWorker)
{
    const std::string text = longChineseText();
    const char* running = beginSession("tte=UTF8,spd=0");
    // Copied so the ended session can still be named afterwards without relying on the engine's
    // own string.
    const std::string runningId = running;
    ASSERT_EQ(QTTSTextPut(running, text.data(), text.size(), ""), 0);
    Poll first;
    do
        first = poll(running);
    while (first.length == 0);
    // Asserting that the end has not come makes sure the session is ended while synthesis still
    // runs.
    ASSERT_NE(first.status, SynthesisStatusDataEnded);

    EXPECT_EQ(QTTSSessionEnd(running, "正常关闭"), 0);
    // Once ended, the identifier is unknown: polling gives no address and the ended status, and
    // ending it again is refused.
    const Poll afterEnd = poll(runningId.c_str());
    EXPECT_EQ(afterEnd.chunk, nullptr);
    EXPECT_EQ(afterEnd.error, code(EngineError::UnknownSession));
    EXPECT_EQ(afterEnd.status, SynthesisStatusDataEnded);
    EXPECT_EQ(QTTSSessionEnd(runningId.c_str(), ""), code(EngineError::UnknownSession));

    // The worker drops what is left of the ended session and speaks the next one.
    const Synthesis next = synthesize("tte=UTF8", greetingUtf8);
    EXPECT_EQ(next.audioError, 0);
    EXPECT_GT(rms(next.samples), 100.0);
}

TEST_F(ChunkProtocol, SessionsEndedAfterTheirFirstChunkLeaveNothingBehind)
{
    // Voice changes inside the text: espeak-ng holds a copy of each voice until it is spoken.
    const std::string text = "<speak><voice name=\"en\">Attention please, everything must go.</voice> "
                             "<voice name=\"cmn\">\xE5\x90\x84\xE4\xBD\x8D\xE9\xA1\xBE\xE5\xAE\xA2</voice> "
                             "<voice name=\"en\">Today only.</voice></speak>";
    // Under the address sanitizer, whatever the stopped syntheses leaked is reported at exit.
    for (int session = 0; session < 50; ++session) {
        const char* sessionId = beginSession("tte=UTF8,ttp=ssml");
        ASSERT_EQ(QTTSTextPut(sessionId, text.data(), text.size(), ""), 0);
        Poll first;
        do
            first = poll(sessionId);
        while (first.length == 0 && first.status != SynthesisStatusDataEnded);
        EXPECT_GT(first.length, 0);
        EXPECT_EQ(QTTSSessionEnd(sessionId, ""), 0);
    }
    const Synthesis next = synthesize("tte=UTF8", greetingUtf8);
    EXPECT_EQ(next.audioError, 0);
    EXPECT_GT(rms(next.samples), 100.0);
}

TEST_F(ChunkProtocol, CallsOutOfOrderAreRefused)
{
    const char* sessionId = beginSession("tte=UTF8");
    // Polling before any text is put gets NoTextPut, and the ended status tells a polling caller
    // to stop.
    const Poll beforeText = poll(sessionId);
    EXPECT_EQ(beforeText.chunk, nullptr);
    EXPECT_EQ(beforeText.error, code(EngineError::NoTextPut));
    EXPECT_EQ(beforeText.status, SynthesisStatusDataEnded);

    ASSERT_EQ(QTTSTextPut(sessionId, greetingUtf8.data(), greetingUtf8.size(), ""), 0);
    // A second text is refused with SessionBusy while the first is still being handed out.
    EXPECT_EQ(QTTSTextPut(sessionId, greetingUtf8.data(), greetingUtf8.size(), ""), code(EngineError::SessionBusy));
    std::vector<std::int16_t> first;
    ASSERT_EQ(collectAudio(sessionId, first), 0);

    // Once its audio is handed out, the session takes the next text.
    ASSERT_EQ(QTTSTextPut(sessionId, greetingUtf8.data(), greetingUtf8.size(), ""), 0);
    std::vector<std::int16_t> second;
    ASSERT_EQ(collectAudio(sessionId, second), 0);
    // The repeated text must come out within 1% of the first length.
    EXPECT_NEAR(double(second.size()), double(first.size()), 0.01 * first.size());
    EXPECT_EQ(QTTSSessionEnd(sessionId, ""), 0);
}

TEST_F(ChunkProtocol, UnknownOrMissingSessionsAndOutputAddressesAreHandled)
{
    // A session that does not exist and a null identifier get different errors, and an empty
    // identifier counts as unknown.
    EXPECT_EQ(poll("no-such-session").error, code(EngineError::UnknownSession));
    EXPECT_EQ(poll(nullptr).error, code(EngineError::InvalidArgument));
    EXPECT_EQ(QTTSSessionEnd(nullptr, nullptr), code(EngineError::InvalidArgument));
    EXPECT_EQ(QTTSSessionEnd("", ""), code(EngineError::UnknownSession));

    const char* sessionId = beginSession("tte=UTF8");
    ASSERT_EQ(QTTSTextPut(sessionId, greetingUtf8.data(), greetingUtf8.size(), nullptr), 0);
    std::int32_t status = 0;
    for (int polls = 0; status != SynthesisStatusDataEnded; ++polls) {
        ASSERT_LT(polls, 10000);
        // Every output address may be null; the second call reads only the status, so the loop can
        // see the end.
        QTTSAudioGet(sessionId, nullptr, nullptr, nullptr);
        QTTSAudioGet(sessionId, nullptr, &status, nullptr);
    }
    EXPECT_EQ(QTTSSessionEnd(sessionId, ""), 0);
}

} // namespace
