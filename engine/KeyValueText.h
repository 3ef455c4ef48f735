#pragma once

// Splits "key=value,key=value" texts: pairs on ',', each pair on its first '='.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

struct KeyValue
{
    std::string_view key;
    std::string_view value;
};

// Keys and values lose their surrounding blanks. An empty text gives no pairs. Reading stops
// at the first empty entry, entry without '=', empty key, key outside `knownKeys` or repeated
// key, and gives nothing, so that a long text is refused as soon as its fault is read.
std::optional<std::vector<KeyValue>> splitKeyValueText(std::string_view text,
                                                       std::span<const std::string_view> knownKeys);

// A decimal number made of digits only, within [minimum, maximum].
std::optional<int> parseBoundedNumber(std::string_view text, int minimum, int maximum);
