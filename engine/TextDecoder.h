#pragma once

// Turns the bytes handed to QTTSTextPut into Unicode text.

#include <optional>
#include <span>
#include <string>

enum class TextEncoding {
    Gb18030, // also GB2312 and GBK, which it contains
    Big5,
    Utf16LittleEndian,
    Utf8,
    Auto, // UTF-8 when the bytes are valid UTF-8, else GB18030
};

// Nothing when the bytes are not valid in the encoding; a leading byte order mark is dropped.
std::optional<std::u32string> decodeText(std::span<const char> bytes, TextEncoding encoding);
