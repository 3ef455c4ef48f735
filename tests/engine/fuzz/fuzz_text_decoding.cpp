// Any bytes, in every text encoding: decoding gives valid characters or nothing, and the
// character filter keeps each character or makes it a space, without changing what is spoken.
// Runs the engine's own decoding and filtering code, with no synthesis, so it tries many inputs.

#include "SpeakableText.h"
#include "TextDecoder.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

void require(bool promise)
{
    if (!promise)
        std::abort();
}

bool isValidCharacter(char32_t character)
{
    return character <= 0x10FFFF && (character < 0xD800 || character > 0xDFFF);
}

} // namespace

// The first byte picks the encoding and whether the text is SSML as the text target reads it,
// so that both share their seeds; the rest is the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // GB2312, GBK, GB18030, BIG5, UNICODE, UTF8 and AUTO, as the session parameter tte names them.
    constexpr std::array encodings{TextEncoding::Gb18030,
                                   TextEncoding::Gb18030,
                                   TextEncoding::Gb18030,
                                   TextEncoding::Big5,
                                   TextEncoding::Utf16LittleEndian,
                                   TextEncoding::Utf8,
                                   TextEncoding::Auto};
    const unsigned choice = data[0];
    const TextEncoding encoding = encodings[choice % encodings.size()];
    const bool markup = (choice / encodings.size()) % 2 == 1;
    const std::span bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const auto decoded = decodeText(bytes, encoding);
    if (!decoded)
        return 0;
    for (const char32_t character : *decoded)
        require(isValidCharacter(character));

    const std::string speakable = speakableText(*decoded);
    const auto spoken = decodeText(speakable, TextEncoding::Utf8);
    require(spoken.has_value());
    require(spoken->size() == decoded->size());
    for (std::size_t i = 0; i < spoken->size(); ++i)
        require((*spoken)[i] == (*decoded)[i] || (*spoken)[i] == U' ');
    require(hasSomethingToSpeak(*spoken, markup) == hasSomethingToSpeak(*decoded, markup));
    return 0;
}
