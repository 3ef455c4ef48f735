/*
 * Splits comma-separated key=value texts into pairs of string views and reads bounded decimal
 * numbers; because the pairs are views into the input, that text must outlive them.
 */
#include "KeyValueText.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace {

// Only spaces are trimmed, not tabs, and a text made only of spaces becomes empty.
std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::optional<KeyValue> splitPair(std::string_view entry)
{
    const auto equals = entry.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    // The pair is split on its first '=', so "a=b=c" gives the key "a" and the value "b=c"; an
    // empty value is allowed.
    KeyValue pair{trimmed(entry.substr(0, equals)), trimmed(entry.substr(equals + 1))};
    if (pair.key.empty())
        return std::nullopt;
    return pair;
}

} // namespace

std::optional<std::vector<KeyValue>> splitKeyValueText(std::string_view text,
                                                       std::span<const std::string_view> knownKeys)
{
    std::vector<KeyValue> pairs;
    if (trimmed(text).empty())
        return pairs;
    std::set<std::string_view> keysRead;
    while (true) {
        const auto comma = text.find(',');
        // Once no comma is left, substr(0, npos) takes the whole remainder as the last entry. A
        // trailing comma leaves an empty entry, which splitPair refuses.
        const auto pair = splitPair(text.substr(0, comma));
        if (!pair || std::find(knownKeys.begin(), knownKeys.end(), pair->key) == knownKeys.end())
            return std::nullopt;
        if (!keysRead.insert(pair->key).second)
            return std::nullopt;
        pairs.push_back(*pair);
        if (comma == std::string_view::npos)
            return pairs;
        text.remove_prefix(comma + 1);
    }
}

// The digit check turns away "-3", "+3" and " 3" before from_chars runs, and from_chars then
// refuses values too large for int such as "99999999999"; leading zeros pass, so "007" reads as 7.
std::optional<int> parseBoundedNumber(std::string_view text, int minimum, int maximum)
{
    const bool digitsOnly
        = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digitsOnly)
        return std::nullopt;
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number < minimum || number > maximum)
        return std::nullopt;
    return number;
}
