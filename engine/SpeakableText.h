#pragma once

// The UTF-8 text espeak-ng is given: only characters that the engine's voices speak.

#include <string>
#include <string_view>

// Latin, punctuation and Chinese characters are kept; every other character becomes a space.
std::string speakableText(std::u32string_view text);

// Whether a kept character is a letter or a digit, outside the tags when the text is SSML.
// Without one, espeak-ng makes only silence: punctuation, blanks and skipped characters are not read.
bool hasSomethingToSpeak(std::u32string_view text, bool markup);
