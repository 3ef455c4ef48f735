// The text handed over: its encodings, and the texts that are refused.

#include "EngineTestSupport.h"

namespace {

using Text = RunningEngine;

// A tte value with the raw bytes to put. Lengths are given explicitly where the bytes hold a zero,
// which would otherwise end the literal early.
struct EncodingCase
{
    const char* encoding;
    std::string_view bytes;
};

// "你好，大家早上好" in every encoding the engine reads.
const EncodingCase greetingEncodings[] = {
    {"UTF8", greetingUtf8},
    {"AUTO", greetingUtf8},
    {"GB2312", "\xC4\xE3\xBA\xC3\xA3\xAC\xB4\xF3\xBC\xD2\xD4\xE7\xC9\xCF\xBA\xC3"},
    {"GBK", "\xC4\xE3\xBA\xC3\xA3\xAC\xB4\xF3\xBC\xD2\xD4\xE7\xC9\xCF\xBA\xC3"},
    {"GB18030", "\xC4\xE3\xBA\xC3\xA3\xAC\xB4\xF3\xBC\xD2\xD4\xE7\xC9\xCF\xBA\xC3"},
    {"AUTO", "\xC4\xE3\xBA\xC3\xA3\xAC\xB4\xF3\xBC\xD2\xD4\xE7\xC9\xCF\xBA\xC3"},
    {"BIG5", "\xA7\x41\xA6\x6E\xA1\x41\xA4\x6A\xAE\x61\xA6\xAD\xA4\x57\xA6\x6E"},
    {"UNICODE", std::string_view("\x60\x4F\x7D\x59\x0C\xFF\x27\x59\xB6\x5B\xE9\x65\x0A\x4E\x7D\x59", 16)},
    {"UNICODE", std::string_view("\xFF\xFE\x60\x4F\x7D\x59\x0C\xFF\x27\x59\xB6\x5B\xE9\x65\x0A\x4E\x7D\x59", 18)},
};

TEST_F(Text, EveryEncodingSpeaksTheSameText)
{
    // The UTF-8 run is the yardstick. It must itself be audible, or matching it would prove
    // nothing.
    const Synthesis reference = synthesize("tte=UTF8", greetingUtf8);
    ASSERT_EQ(reference.audioError, 0);
    ASSERT_GT(rms(reference.samples), 100.0);
    for (const auto& [encoding, bytes] : greetingEncodings) {
        const Synthesis synthesis = synthesize(std::string("tte=") + encoding, bytes);
        EXPECT_EQ(synthesis.putError, 0) << encoding;
        // espeak-ng varies its timing a little from one run to the next, so the same text is close, not equal.
        EXPECT_NEAR(double(synthesis.samples.size()), double(reference.samples.size()), 0.01 * reference.samples.size())
            << encoding;
        EXPECT_NEAR(rms(synthesis.samples), rms(reference.samples), 0.05 * rms(reference.samples)) << encoding;
    }
}

TEST_F(Text, BytesThatDoNotDecodeAreRefused)
{
    const EncodingCase undecodable[] = {
        {"UTF8", "\xE4\xBD"},                                 // cut inside a character
        {"UTF8", "\xC0\xAF"},                                 // overlong form of '/'
        {"GB2312", "\xC4\xE3\xFF"},                           // not a GB18030 byte
        {"GB18030", "\x81\x30"},                              // four-byte form cut short
        {"BIG5", "\xA7"},                                     // lead byte alone
        {"UNICODE", std::string_view("\x60\x4F\x7D", 3)},     // odd byte count
        {"UNICODE", std::string_view("\x00\xD8\x41\x00", 4)}, // lone surrogate
        {"AUTO", "\xFF\xFE\xFD"},                             // neither UTF-8 nor GB18030
    };
    // A fresh session per case, so each refusal comes from its own tte and not from state left by
    // an earlier put. Only the put is expected to fail, as opening with a valid tte succeeds.
    for (const auto& [encoding, bytes] : undecodable) {
        std::int32_t error = 0;
        const char* sessionId = QTTSSessionBegin((std::string("tte=") + encoding).c_str(), &error);
        ASSERT_NE(sessionId, nullptr);
        EXPECT_EQ(QTTSTextPut(sessionId, bytes.data(), bytes.size(), ""), code(EngineError::TextUndecodable))
            << encoding;
        QTTSSessionEnd(sessionId, "");
    }
}

TEST_F(Text, EmptyNegativeAndMissingTextsAreRefused)
{
    std::int32_t error = 0;
    const char* sessionId = QTTSSessionBegin("tte=UTF8", &error);
    ASSERT_NE(sessionId, nullptr);
    // A null text with length 0 counts as empty, like "", and gives TextEmpty rather than
    // InvalidArgument. A negative length, a null text with a nonzero length or a null session
    // gives InvalidArgument. An identifier that no open session holds gives UnknownSession.
    EXPECT_EQ(QTTSTextPut(sessionId, "", 0, ""), code(EngineError::TextEmpty));
    EXPECT_EQ(QTTSTextPut(sessionId, nullptr, 0, ""), code(EngineError::TextEmpty));
    EXPECT_EQ(QTTSTextPut(sessionId, "abc", -1, ""), code(EngineError::InvalidArgument));
    EXPECT_EQ(QTTSTextPut(sessionId, nullptr, 3, ""), code(EngineError::InvalidArgument));
    EXPECT_EQ(QTTSTextPut(nullptr, "abc", 3, ""), code(EngineError::InvalidArgument));
    EXPECT_EQ(QTTSTextPut("rufalen-tts-0", "abc", 3, ""), code(EngineError::UnknownSession));
    QTTSSessionEnd(sessionId, "");
}

TEST_F(Text, CharactersOfOtherAlphabetsAreSkipped)
{
    // "早上" around an unassigned Gurmukhi and an unassigned Greek code point, and a Gurmukhi letter.
    const std::string_view mixed = "\xE6\x97\xA9 \xE0\xA9\xA5 \xCE\x80 \xE0\xA8\xAA \xE4\xB8\x8A";
    const Synthesis synthesis = synthesize("tte=UTF8", mixed);
    const Synthesis chineseOnly = synthesize("tte=UTF8", "\xE6\x97\xA9 \xE4\xB8\x8A");
    EXPECT_EQ(synthesis.putError, 0);
    EXPECT_EQ(synthesis.audioError, 0);
    // The mixed text must come within 10% of the Chinese-only text's length, so the other
    // characters add little or no speech.
    EXPECT_NEAR(double(synthesis.samples.size()), double(chineseOnly.samples.size()), 0.1 * chineseOnly.samples.size());
}

TEST_F(Text, ZeroBytesDoNotEndTheText)
{
    // The explicit length 7 keeps the zero byte and the second "yes"; a plain literal would stop
    // at three bytes.
    const std::string_view withZero("yes\0yes", 7);
    const Synthesis zeroInside = synthesize("tte=UTF8,ent=intp65_en", withZero);
    const Synthesis once = synthesize("tte=UTF8,ent=intp65_en", "yes");
    EXPECT_EQ(zeroInside.audioError, 0);
    // A second "yes" is sometimes spoken shorter than the first.
    EXPECT_GT(zeroInside.samples.size(), once.samples.size() * 5 / 4) << "the text after the zero byte is read too";
}

struct SpeechCase
{
    const char* parameters;
    std::string_view bytes;
    bool speaks;
};

// Texts without a speakable character must fail at the put with TextNotSpeakable. One speakable
// character is enough, even between emoji, and a single letter or digit also counts. SSML markup
// alone counts as nothing to speak.
TEST_F(Text, TextsWithNothingToSpeakAreRefused)
{
    const SpeechCase cases[] = {
        {"tte=UTF8", "\xF0\x9F\x98\x80\xF0\x9F\x8E\x89", false},                 // emoji
        {"tte=UTF8", " \t\r\n\n", false},                                        // blanks and line breaks
        {"tte=UTF8", "\xE3\x81\xB2\xE3\x82\x89\xE3\x82\xAB\xE3\x83\x8A", false}, // kana
        {"tte=UTF8", "\xEC\x95\x88\xEB\x85\x95", false},                         // Hangul
        {"tte=UTF8", "\xE3\x80\x82\xEF\xBC\x8C\xEF\xBC\x81...!?", false},        // punctuation only
        {"tte=GB2312", "\xA1\xA1\xA1\xA1", false},                               // full-width spaces
        {"tte=UTF8,ttp=ssml", "<speak><break time=\"1s\"/></speak>", false},     // markup only
        {"tte=UTF8", "a", true},
        {"tte=UTF8", "7", true},
        {"tte=UTF8", "\xF0\x9F\x98\x80\xE5\xA5\xBD\xF0\x9F\x98\x80", true}, // "好" between emoji
        {"tte=UTF8,ttp=ssml", "<speak>\xE5\xA5\xBD</speak>", true},
    };
    for (const auto& [parameters, bytes, speaks] : cases) {
        SCOPED_TRACE(::testing::Message() << parameters << " " << ::testing::PrintToString(std::string(bytes)));
        const Synthesis synthesis = synthesize(parameters, bytes);
        if (speaks) {
            EXPECT_EQ(synthesis.putError, 0);
            EXPECT_EQ(synthesis.audioError, 0);
            EXPECT_GT(rms(synthesis.samples), 100.0);
        } else {
            EXPECT_EQ(synthesis.putError, code(EngineError::TextNotSpeakable));
        }
    }
}

} // namespace
