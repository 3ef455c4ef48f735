#pragma once

// The UTF-8 text espeak-ng is given: only characters that the engine's voices speak.

#include <string>
#include <string_view>

// Latin, punctuation and Chinese characters are kept; every other character becomes a space.
std::string speakableText(std::u32string_view text);
