#include "SpeakableText.h"

#include "TextConverter.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// espeak-ng switches language for other alphabets and reads freed memory on some of
// their characters; the voices here speak Chinese and English only, so those go.
constexpr std::array<std::pair<char32_t, char32_t>, 15> speakableRanges{{
    {0x0009, 0x000A},   // tab, line feed
    {0x000D, 0x000D},   // carriage return
    {0x0020, 0x007E},   // Basic Latin, without other control characters
    {0x00A0, 0x024F},   // Latin-1 Supplement, Latin Extended-A and -B
    {0x2000, 0x206F},   // General Punctuation
    {0x20A0, 0x20CF},   // Currency Symbols
    {0x2100, 0x218F},   // Letterlike Symbols, Number Forms
    {0x2E80, 0x2FDF},   // CJK and Kangxi Radicals
    {0x3000, 0x303F},   // CJK Symbols and Punctuation
    {0x3400, 0x4DBF},   // CJK Unified Ideographs Extension A
    {0x4E00, 0x9FFF},   // CJK Unified Ideographs
    {0xF900, 0xFAFF},   // CJK Compatibility Ideographs
    {0xFE30, 0xFE4F},   // CJK Compatibility Forms
    {0xFF00, 0xFFEF},   // Halfwidth and Fullwidth Forms
    {0x20000, 0x2FA1F}, // CJK Unified Ideographs Extensions B to F, Compatibility Supplement
}};

bool isSpeakable(char32_t character)
{
    return std::any_of(speakableRanges.begin(), speakableRanges.end(), [character](const auto& range) {
        return character >= range.first && character <= range.second;
    });
}

// glibc's Unicode character classes, whatever locale the program has set.
locale_t unicodeClasses()
{
    static const locale_t classes = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    return classes;
}

bool isLetterOrDigit(char32_t character)
{
    const locale_t classes = unicodeClasses();
    // Without the classes every visible character counts, so that no text is refused wrongly.
    if (!classes)
        return character > U' ';
    return iswalnum_l(static_cast<wint_t>(character), classes) != 0;
}

} // namespace

std::string speakableText(std::u32string_view text)
{
    std::string utf32;
    utf32.reserve(text.size() * 4);
    for (char32_t character : text) {
        if (!isSpeakable(character))
            character = U' ';
        for (int shift = 0; shift < 32; shift += 8)
            utf32.push_back(static_cast<char>((character >> shift) & 0xFF));
    }
    // Every character left is a valid code point, so the conversion cannot fail.
    return TextConverter("UTF-32LE", "UTF-8").convert(utf32).value_or(std::string());
}

bool hasSomethingToSpeak(std::u32string_view text, bool markup)
{
    bool inTag = false;
    for (const char32_t character : text) {
        if (markup && character == U'<')
            inTag = true;
        else if (inTag && character == U'>')
            inTag = false;
        else if (!inTag && isSpeakable(character) && isLetterOrDigit(character))
            return true;
    }
    return false;
}
