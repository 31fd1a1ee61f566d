/*
 * Checks and splits the reply text without throwing: offeredVersion cuts the version out of the
 * body, and parseVersion turns such a text into three numbers. The view returned by offeredVersion
 * points into the caller's body and is valid only as long as that is.
 */
#include "UpdateReply.h"

#include <limits>

namespace updatereply {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isVersionChar(char c)
{
    return isDigit(c) || c == '.';
}

std::optional<std::uint32_t> parseNumber(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the input:
        // 4294967295 passes, 4294967296 is refused.
        if (value > std::numeric_limits<std::uint32_t>::max())
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

} // namespace

std::optional<std::string_view> offeredVersion(std::string_view body)
{
    if (body.empty() || body.front() != 'w')
        return std::nullopt;
    std::size_t at = 1;
    while (at < body.size() && isVersionChar(body[at]))
        ++at;
    if (at == body.size() || body[at] != 'm')
        return std::nullopt;
    // "w1.2m3.4.5" yields "3.4.5". "w1m" yields an empty view, which parseVersion then refuses.
    const std::string_view version = body.substr(at + 1);
    for (const char c : version)
        if (!isVersionChar(c))
            return std::nullopt;
    return version;
}

std::optional<Version> parseVersion(std::string_view text)
{
    const std::size_t first = text.find('.');
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::size_t second = text.find('.', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const auto major = parseNumber(text.substr(0, first));
    // In "1.20.3" the points are at 1 and 4, so two characters from position 2 give "20".
    const auto minor = parseNumber(text.substr(first + 1, second - first - 1));
    const auto patch = parseNumber(text.substr(second + 1)); // a third point is no digit: refused
    if (!major || !minor || !patch)
        return std::nullopt;
    return Version{*major, *minor, *patch};
}

} // namespace updatereply
