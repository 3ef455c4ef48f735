/*
 * Wraps one iconv descriptor, which is closed only if it opened; convert runs the whole buffer
 * through iconv in one call and answers nothing on any failure.
 */
#include "TextConverter.h"

TextConverter::TextConverter(const char* fromEncoding, const char* toEncoding)
    : m_descriptor(iconv_open(toEncoding, fromEncoding))
{ }

TextConverter::~TextConverter()
{
    if (isOpen())
        iconv_close(m_descriptor);
}

std::optional<std::string> TextConverter::convert(std::span<const char> bytes)
{
    if (!isOpen())
        return std::nullopt;
    // Four output bytes for each input byte is more than any conversion here needs.
    std::string output(bytes.size() * 4, '\0');
    auto* input = const_cast<char*>(bytes.data());
    std::size_t inputLeft = bytes.size();
    char* outputAt = output.data();
    std::size_t outputLeft = output.size();
    constexpr auto failed = static_cast<std::size_t>(-1);
    // The second call, with null input, writes any closing sequence the target encoding needs;
    // failing there also gives nothing.
    if (iconv(m_descriptor, &input, &inputLeft, &outputAt, &outputLeft) == failed
        || iconv(m_descriptor, nullptr, nullptr, &outputAt, &outputLeft) == failed)
        return std::nullopt;
    // Output is sized 4 bytes per input byte, so 3 input bytes give 12, and 4 bytes left over
    // leave a text of 8 bytes.
    output.resize(output.size() - outputLeft);
    return output;
}
