#pragma once

// Error codes of the bundled speech engine, as its six functions report them.

#include <cstdint>

enum class EngineError : std::int32_t {
    None = 0,

    // Life cycle and arguments
    NotInitialized = 20001,       // called before QTTSInit or after QTTSFini
    AlreadyInitialized = 20002,   // QTTSInit called twice without QTTSFini
    InvalidArgument = 20003,      // a null pointer or a negative length
    InvalidConfiguration = 20004, // QTTSInit's text has an unknown, repeated, missing or malformed key
    EngineStartFailed = 20005,    // the speech synthesizer or its data could not be loaded
    InternalFailure = 20006,      // the engine ran out of memory or threads

    // Session parameter text
    UnknownParameter = 20010,      // an unknown or repeated key, or a pair without '='
    InvalidParameterValue = 20011, // a known key with a value outside its list
    VoiceNotInEngine = 20012,      // the voice (vcn) does not belong to the engine type (ent)

    // Sessions and their order of calls
    UnknownSession = 20020,  // no open session has this identifier
    TooManySessions = 20021, // the engine holds as many open sessions as it allows
    SessionBusy = 20022,     // text put while the session's audio is still being fetched
    NoTextPut = 20023,       // audio asked for before any text was put

    // Text
    TextEmpty = 20030,        // a text of zero bytes
    TextTooLong = 20031,      // more bytes than max_text_size
    TextUndecodable = 20032,  // the bytes are not valid in the encoding named by tte
    TextNotSpeakable = 20033, // no letter or digit to speak: only punctuation, blanks or skipped characters

    // Synthesis
    SynthesisTimeout = 20040, // the synthesis ran longer than the configured timeout
    SynthesisFailed = 20041,  // the synthesizer refused the voice or the text
};

inline constexpr std::int32_t errorCode(EngineError error)
{
    return static_cast<std::int32_t>(error);
}
