/*
 * Decodes bytes by converting them to UTF-32LE with iconv and then joining each group of four
 * bytes into one code point. Auto reads the bytes as UTF-8 first and falls back to GB18030 if that
 * fails. The byte order mark is removed after decoding.
 */
#include "TextDecoder.h"

#include "TextConverter.h"

namespace {

const char* iconvName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Gb18030:
        return "GB18030";
    case TextEncoding::Big5:
        return "BIG5";
    case TextEncoding::Utf16LittleEndian:
        return "UTF-16LE";
    case TextEncoding::Utf8:
    // Auto's first try reads the bytes as UTF-8, the same as Utf8 itself.
    case TextEncoding::Auto:
        break;
    }
    return "UTF-8";
}

std::optional<std::u32string> decodeAs(std::span<const char> bytes, TextEncoding encoding)
{
    const auto utf32 = TextConverter(iconvName(encoding), "UTF-32LE").convert(bytes);
    if (!utf32)
        return std::nullopt;
    std::u32string text(utf32->size() / 4, U'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = [&](std::size_t at) { return char32_t(static_cast<unsigned char>((*utf32)[4 * i + at])); };
        // Little-endian: the bytes 2D 4E 00 00 give U+4E2D.
        text[i] = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
    }
    return text;
}

} // namespace

std::optional<std::u32string> decodeText(std::span<const char> bytes, TextEncoding encoding)
{
    auto text = decodeAs(bytes, encoding);
    if (!text && encoding == TextEncoding::Auto)
        text = decodeAs(bytes, TextEncoding::Gb18030);
    if (text && !text->empty() && text->front() == U'\uFEFF')
        text->erase(0, 1);
    return text;
}
