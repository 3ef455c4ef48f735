#pragma once

// Converts bytes from one character encoding to another with iconv.

#include <iconv.h>

#include <optional>
#include <span>
#include <string>

class TextConverter
{
public:
    TextConverter(const char* fromEncoding, const char* toEncoding);
    ~TextConverter();
    TextConverter(const TextConverter&) = delete;
    TextConverter& operator=(const TextConverter&) = delete;

    // Nothing when the bytes are not valid in the source encoding, or cut inside a character.
    std::optional<std::string> convert(std::span<const char> bytes);

private:
    bool isOpen() const { return m_descriptor != reinterpret_cast<iconv_t>(-1); }

    iconv_t m_descriptor;
};
