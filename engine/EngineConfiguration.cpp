/*
 * Parses the engine configuration text into an EngineConfiguration. splitKeyValueText accepts only
 * the five known keys; server_url and appid are checked for form only, and timeout and
 * max_text_size must be whole numbers from 1 to the int32 maximum. server_url and appid are
 * required, and the result is assigned only when every check passes.
 */
#include "EngineConfiguration.h"

#include "KeyValueText.h"

#include <algorithm>
#include <limits>

namespace {

bool isHostCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool isPathCharacter(char c)
{
    // Printable ASCII except the space, from '!' to '~'.
    return c > ' ' && c <= '~';
}

// A host name or address, an optional port and an optional path; no service is ever contacted.
bool isServerUrl(std::string_view url)
{
    // For example, "host:80/index.htm" splits into the path "/index.htm" and "host:80", and then
    // the port 80 and the host "host".
    const auto pathStart = url.find('/');
    const auto path = pathStart == std::string_view::npos ? std::string_view() : url.substr(pathStart);
    auto hostAndPort = url.substr(0, pathStart);
    if (const auto colon = hostAndPort.find(':'); colon != std::string_view::npos) {
        // The port must be a number from 1 to 65535.
        if (!parseBoundedNumber(hostAndPort.substr(colon + 1), 1, 65535))
            return false;
        hostAndPort = hostAndPort.substr(0, colon);
    }
    const auto& host = hostAndPort;
    // The host must be non-empty and may not start with '-' or '.'; a dotted IPv4 address passes
    // the character test.
    return !host.empty() && host.front() != '-' && host.front() != '.'
        && std::all_of(host.begin(), host.end(), isHostCharacter)
        && std::all_of(path.begin(), path.end(), isPathCharacter);
}

bool isApplicationId(std::string_view id)
{
    // Exactly eight lowercase hexadecimal digits; uppercase letters are refused.
    return id.size() == 8
        && std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// 2147483647, the upper bound for timeout and max_text_size.
constexpr int largestNumber = std::numeric_limits<std::int32_t>::max();

constexpr std::string_view configurationKeys[] = {"server_url", "appid", "timeout", "coding_libs", "max_text_size"};

} // namespace

EngineError parseEngineConfiguration(std::string_view text, EngineConfiguration& configuration)
{
    const auto pairs = splitKeyValueText(text, configurationKeys);
    if (!pairs)
        return EngineError::InvalidConfiguration;

    // Filled locally, so a failure leaves the caller's configuration untouched; keys that are
    // absent keep the values EngineConfiguration starts with.
    EngineConfiguration read;
    bool hasServerUrl = false;
    bool hasApplicationId = false;
    for (const auto& [key, value] : *pairs) {
        if (key == "server_url") {
            if (!isServerUrl(value))
                return EngineError::InvalidConfiguration;
            hasServerUrl = true;
        } else if (key == "appid") {
            if (!isApplicationId(value))
                return EngineError::InvalidConfiguration;
            hasApplicationId = true;
        } else if (key == "timeout") {
            const auto milliseconds = parseBoundedNumber(value, 1, largestNumber);
            if (!milliseconds)
                return EngineError::InvalidConfiguration;
            read.timeout = std::chrono::milliseconds(*milliseconds);
        } else if (key == "max_text_size") {
            const auto bytes = parseBoundedNumber(value, 1, largestNumber);
            if (!bytes)
                return EngineError::InvalidConfiguration;
            // Engine::putText compares this limit with the byte count of the undecoded text.
            read.maxTextSize = *bytes;
        }
        // coding_libs names an audio coding library: accepted, nothing is coded.
    }
    // A valid timeout or size does not make up for a missing server_url or appid.
    if (!hasServerUrl || !hasApplicationId)
        return EngineError::InvalidConfiguration;
    configuration = read;
    return EngineError::None;
}
