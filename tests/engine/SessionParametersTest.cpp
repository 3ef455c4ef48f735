// The session parameter text: which keys and values open a session, and which error the others give.

#include "EngineTestSupport.h"

#include <set>

namespace {

using SessionParameters = RunningEngine;

// One parameter text and the error that QTTSSessionBegin must report for it. RefusedParameters
// runs one test per entry. The pointer in the last entry points into manyDistinctKeys, a
// namespace-scope string that outlives every test.
struct RefusedCase
{
    const char* parameters;
    EngineError error;
};

// A hundred thousand distinct keys after valid ones; the benchmark times their refusal.
const std::string manyDistinctKeys = [] {
    // The text starts with a valid pair, so any refusal must come from the keys that follow. Each
    // loop turn adds one pair, so the text begins "spd=5,key0=1,key1=1" and ends with key99999.
    std::string text = "spd=5";
    for (int key = 0; key < 100000; ++key)
        text += ",key" + std::to_string(key) + "=1";
    return text;
}();

// Combines the RunningEngine fixture with gtest's parameter interface, so each RefusedCase becomes
// its own test case.
class RefusedParameters : public RunningEngine, public ::testing::WithParamInterface<RefusedCase>
{ };

TEST_P(RefusedParameters, OpenNoSession)
{
    const auto& [parameters, expected] = GetParam();
    std::int32_t error = 0;
    // Both checks stream the parameter text, so a failure names the case even though the test
    // names come from CaseNumber().
    EXPECT_EQ(QTTSSessionBegin(parameters, &error), nullptr) << parameters;
    EXPECT_EQ(error, code(expected)) << parameters;
}

// Faults in the keys give UnknownParameter: an unknown key, "SPD" in capitals, a key without '=',
// an empty entry between commas, a repeated key and an empty key. Faults in the values give
// InvalidParameterValue: speed 11 or -1, "+5" although 5 itself is valid, a decimal or empty
// volume, an unknown voice name, a codec level past the accepted range ("amr;8" and "speex;11" lie
// one past the highest levels accepted below), and "auf" without a rate or with rate 44100. A
// voice that the chosen engine lacks gives VoiceNotInEngine.
INSTANTIATE_TEST_SUITE_P(Keys, RefusedParameters,
                         ::testing::Values(RefusedCase{"ssm=1,pitch=5", EngineError::UnknownParameter},
                                           RefusedCase{"ssm=1,SPD=5", EngineError::UnknownParameter},
                                           RefusedCase{"ssm=1,spd", EngineError::UnknownParameter},
                                           RefusedCase{"ssm=1,,spd=5", EngineError::UnknownParameter},
                                           RefusedCase{"spd=5,spd=6", EngineError::UnknownParameter},
                                           RefusedCase{"=5", EngineError::UnknownParameter},
                                           RefusedCase{"ssm=0", EngineError::InvalidParameterValue},
                                           RefusedCase{"ent=intp66", EngineError::InvalidParameterValue},
                                           RefusedCase{"vcn=xiaoming", EngineError::InvalidParameterValue},
                                           RefusedCase{"vcn=catherine", EngineError::InvalidParameterValue},
                                           RefusedCase{"ent=intp65,vcn=vixm", EngineError::VoiceNotInEngine},
                                           RefusedCase{"ent=vivi21,vcn=henry", EngineError::VoiceNotInEngine},
                                           RefusedCase{"ent=intp65_en,vcn=viterry", EngineError::VoiceNotInEngine},
                                           RefusedCase{"spd=11", EngineError::InvalidParameterValue},
                                           RefusedCase{"spd=-1", EngineError::InvalidParameterValue},
                                           RefusedCase{"spd=+5", EngineError::InvalidParameterValue},
                                           RefusedCase{"vol=", EngineError::InvalidParameterValue},
                                           RefusedCase{"vol=5.5", EngineError::InvalidParameterValue},
                                           RefusedCase{"ttp=html", EngineError::InvalidParameterValue},
                                           RefusedCase{"tte=LATIN1", EngineError::InvalidParameterValue},
                                           RefusedCase{"tte=utf8", EngineError::InvalidParameterValue},
                                           RefusedCase{"bgs=2", EngineError::InvalidParameterValue},
                                           RefusedCase{"aue=mp3", EngineError::InvalidParameterValue},
                                           RefusedCase{"aue=raw;0", EngineError::InvalidParameterValue},
                                           RefusedCase{"aue=amr;8", EngineError::InvalidParameterValue},
                                           RefusedCase{"aue=amr-wb-fx;", EngineError::InvalidParameterValue},
                                           RefusedCase{"aue=speex;11", EngineError::InvalidParameterValue},
                                           RefusedCase{"aue=speex-wb;7;7", EngineError::InvalidParameterValue},
                                           RefusedCase{"auf=audio/L16;rate=44100", EngineError::InvalidParameterValue},
                                           RefusedCase{"auf=audio/L16", EngineError::InvalidParameterValue},
                                           RefusedCase{manyDistinctKeys.c_str(), EngineError::UnknownParameter}),
                         CaseNumber());

TEST_F(SessionParameters, DeskDefaultsOpenASession)
{
    // Set to -1 first, so the later check for 0 shows that QTTSSessionBegin wrote the error.
    std::int32_t error = -1;
    const char* sessionId = QTTSSessionBegin(deskDefaultParameters, &error);
    ASSERT_NE(sessionId, nullptr);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(QTTSSessionEnd(sessionId, "正常关闭"), 0);
}

// Each case speaks the short text and the spelled-out text and compares them. An empty text must
// equal the full default list. Choosing ent=intp65 alone must switch the default voice to xiaoyan.
// Spaces around keys and values must be ignored.
TEST_F(SessionParameters, LeftOutKeysKeepTheirDefaults)
{
    // Each text leaves keys out; its pair names the defaults they stand for.
    const std::pair<const char*, const char*> cases[] = {
        {"", "ssm=1,ent=vivi21,vcn=viyping,spd=5,vol=5,ttp=text,tte=AUTO,bgs=0,aue=raw,auf=audio/L16;rate=16000"},
        {"ent=intp65", "ent=intp65,vcn=xiaoyan,spd=5,vol=5,ttp=text,tte=AUTO,bgs=0,auf=audio/L16;rate=16000"},
        {"vcn=vixm", "ent=vivi21,vcn=vixm,spd=5,vol=5,ttp=text,tte=AUTO,bgs=0,auf=audio/L16;rate=16000"},
        {" spd = 3 , vol=10 ", "ent=vivi21,vcn=viyping,spd=3,vol=10,ttp=text,tte=AUTO,bgs=0,auf=audio/L16;rate=16000"},
    };
    for (const auto& [leftOut, spelledOut] : cases) {
        SCOPED_TRACE(leftOut);
        // The first synthesis after a voice is loaded may come out a little differently.
        synthesize(spelledOut, greetingUtf8);
        const Synthesis implicit = synthesize(leftOut, greetingUtf8);
        const Synthesis explicit_ = synthesize(spelledOut, greetingUtf8);
        ASSERT_EQ(implicit.beginError, 0);
        ASSERT_EQ(implicit.audioError, 0);
        ASSERT_EQ(explicit_.audioError, 0);
        // espeak-ng varies its timing a little from one run to the next, so the same speech is close, not equal.
        EXPECT_NEAR(double(implicit.samples.size()), double(explicit_.samples.size()), 0.01 * explicit_.samples.size());
        EXPECT_NEAR(rms(implicit.samples), rms(explicit_.samples), 0.05 * rms(explicit_.samples));
        EXPECT_NEAR(medianPitch(implicit.samples, 16000), medianPitch(explicit_.samples, 16000), 10.0);
    }
}

TEST_F(SessionParameters, EveryCodecAndLevelOfTheListsIsAccepted)
{
    // Builds "raw" plus every level from 0 to the highest for each codec. The four amr codecs give
    // 8 levels each and the two speex codecs 11 each, so 1 + 32 + 22 = 55 values, each tried with
    // an 8000 Hz L16 format.
    const std::vector<std::pair<std::string, int>> codecs{
        {"amr", 7}, {"amr-fx", 7}, {"amr-wb", 7}, {"amr-wb-fx", 7}, {"speex", 10}, {"speex-wb", 10}};
    std::vector<std::string> values{"raw"};
    for (const auto& [codec, highestLevel] : codecs) {
        for (int level = 0; level <= highestLevel; ++level)
            values.push_back(codec + ";" + std::to_string(level));
    }
    for (const auto& value : values) {
        const std::string parameters = "ssm=1,aue=" + value + ",auf=audio/L16;rate=8000";
        std::int32_t error = -1;
        const char* sessionId = QTTSSessionBegin(parameters.c_str(), &error);
        EXPECT_NE(sessionId, nullptr) << value;
        EXPECT_EQ(error, 0) << value;
        QTTSSessionEnd(sessionId, "");
    }
}

// The first session stays open while five others begin and end. The five must differ from each
// other and from the first, and the first one's text must be unchanged afterwards. Once the first
// session is ended, the saved copy of its identifier is reported as UnknownSession, so an
// identifier can be ended only once. The second end goes through the copy, since the engine's own
// text need not outlive the session.
TEST_F(SessionParameters, IdentifiersAreDistinctAndStayValidUntilTheSessionEnds)
{
    std::int32_t error = 0;
    const char* first = QTTSSessionBegin("", &error);
    ASSERT_NE(first, nullptr);
    const std::string firstCopy = first;

    std::set<std::string> others;
    for (int i = 0; i < 5; ++i) {
        const char* other = QTTSSessionBegin("", &error);
        ASSERT_NE(other, nullptr);
        others.insert(other);
        EXPECT_EQ(QTTSSessionEnd(other, ""), 0);
    }
    EXPECT_EQ(others.size(), 5u);
    EXPECT_EQ(others.count(firstCopy), 0u);
    EXPECT_EQ(std::string(first), firstCopy) << "the first identifier's text is still intact";
    EXPECT_EQ(QTTSSessionEnd(first, ""), 0);
    EXPECT_EQ(QTTSSessionEnd(firstCopy.c_str(), ""), code(EngineError::UnknownSession));
}

TEST_F(SessionParameters, NullTextAndNullErrorAddressAreHandled)
{
    std::int32_t error = 0;
    // A null parameter text opens nothing and gives InvalidArgument. A null error address still
    // opens a session from the defaults, and QTTSSessionEnd accepts a null hint.
    EXPECT_EQ(QTTSSessionBegin(nullptr, &error), nullptr);
    EXPECT_EQ(error, code(EngineError::InvalidArgument));
    const char* sessionId = QTTSSessionBegin("", nullptr);
    ASSERT_NE(sessionId, nullptr);
    EXPECT_EQ(QTTSSessionEnd(sessionId, nullptr), 0);
}

TEST_F(SessionParameters, OpenSessionsAreBounded)
{
    std::vector<std::string> open;
    std::int32_t error = 0;
    // Opens default sessions until the engine refuses one. Identifiers are copied into strings,
    // and the 10000 cap stops the loop if the engine never refuses. The refusal must be
    // TooManySessions after at least 16 sessions, and ending any one session must make room for a
    // new one.
    while (const char* sessionId = QTTSSessionBegin("", &error)) {
        open.emplace_back(sessionId);
        ASSERT_LE(open.size(), 10000u) << "the engine never refuses a session";
    }
    EXPECT_EQ(error, code(EngineError::TooManySessions));
    EXPECT_GE(open.size(), 16u);
    EXPECT_EQ(QTTSSessionEnd(open.front().c_str(), ""), 0);
    EXPECT_NE(QTTSSessionBegin("", &error), nullptr) << "an ended session makes room";
}

} // namespace
