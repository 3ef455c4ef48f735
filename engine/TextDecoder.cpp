#include "TextDecoder.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace {

class Converter
{
public:
    explicit Converter(const char *fromEncoding) : m_descriptor(iconv_open("UTF-8", fromEncoding)) { }
    ~Converter()
    {
        if (isOpen())
            iconv_close(m_descriptor);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    bool isOpen() const { return m_descriptor != reinterpret_cast<iconv_t>(-1); }

    std::optional<std::string> convert(std::span<const char> bytes)
    {
        // Four output bytes for each input byte is more than any of these encodings needs.
        std::string output(bytes.size() * 4, '\0');
        auto *input = const_cast<char *>(bytes.data());
        std::size_t inputLeft = bytes.size();
        char *outputAt = output.data();
        std::size_t outputLeft = output.size();
        if (iconv(m_descriptor, &input, &inputLeft, &outputAt, &outputLeft) == static_cast<std::size_t>(-1))
            return std::nullopt;
        if (iconv(m_descriptor, nullptr, nullptr, &outputAt, &outputLeft) == static_cast<std::size_t>(-1))
            return std::nullopt;
        output.resize(output.size() - outputLeft);
        return output;
    }

private:
    iconv_t m_descriptor;
};

std::optional<std::string> convert(std::span<const char> bytes, const char *fromEncoding)
{
    Converter converter(fromEncoding);
    if (!converter.isOpen())
        return std::nullopt;
    return converter.convert(bytes);
}

const char *iconvName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Gb18030:
        return "GB18030";
    case TextEncoding::Big5:
        return "BIG5";
    case TextEncoding::Utf16LittleEndian:
        return "UTF-16LE";
    case TextEncoding::Utf8:
    case TextEncoding::Auto:
        break;
    }
    return "UTF-8";
}

// espeak-ng reads up to the first zero byte, and a byte order mark is no text.
std::string cleaned(std::string text)
{
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (std::string_view(text).starts_with(byteOrderMark))
        text.erase(0, byteOrderMark.size());
    std::replace(text.begin(), text.end(), '\0', ' ');
    return text;
}

} // namespace

std::optional<std::string> decodeText(std::span<const char> bytes, TextEncoding encoding)
{
    auto text = convert(bytes, iconvName(encoding));
    if (!text && encoding == TextEncoding::Auto)
        text = convert(bytes, iconvName(TextEncoding::Gb18030));
    if (!text)
        return std::nullopt;
    return cleaned(std::move(*text));
}
