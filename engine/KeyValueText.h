#pragma once

// Splits "key=value,key=value" texts: pairs on ',', each pair on its first '='.

#include <optional>
#include <string_view>
#include <vector>

struct KeyValue
{
    std::string_view key;
    std::string_view value;
};

// Keys and values lose their surrounding blanks. An empty text gives no pairs;
// an empty entry, an entry without '=', an empty key or a repeated key gives nothing.
std::optional<std::vector<KeyValue>> splitKeyValueText(std::string_view text);

// A decimal number made of digits only, within [minimum, maximum].
std::optional<int> parseBoundedNumber(std::string_view text, int minimum, int maximum);
