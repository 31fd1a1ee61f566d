#include "MessagePatterns.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace message_patterns {

namespace {

constexpr std::string_view objectLead = "Object ";
constexpr std::string_view missingUVLead = "Packing failed: No uv data provided for object ";
constexpr std::string_view unwrapFailedLead = "Unwrapping failed for object ";
constexpr std::string_view densityMark = "\xCF\x81"; // U+03C1 in UTF-8

// "Anything" in the patterns stops at line breaks, so a text holding one matches no pattern.
bool hasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

std::size_t endOfDigits(std::string_view text, std::size_t from)
{
    while (from < text.size() && text[from] >= '0' && text[from] <= '9')
        ++from;
    return from;
}

// lead + digits + rest, with the digit run taken as long as it goes (a shorter run would leave a digit
// where the rest of each pattern needs a colon or allows anything, so the longest run is the match).
std::optional<Match> matchLeadAndNumber(std::string_view text, std::string_view lead)
{
    if (hasLineBreak(text) || !text.starts_with(lead))
        return std::nullopt;
    const std::size_t numberEnd = endOfDigits(text, lead.size());
    return Match{text.substr(0, lead.size()), text.substr(lead.size(), numberEnd - lead.size()),
                 text.substr(numberEnd)};
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\f' || c == '\v';
}

} // namespace

std::optional<Match> matchObjectPrefix(std::string_view text)
{
    auto match = matchLeadAndNumber(text, objectLead);
    if (!match || !match->tail.starts_with(':'))
        return std::nullopt;
    return match;
}

std::optional<Match> matchPackMissingUV(std::string_view text)
{
    return matchLeadAndNumber(text, missingUVLead);
}

std::optional<Match> matchUnwrappingFailed(std::string_view text)
{
    return matchLeadAndNumber(text, unwrapFailedLead);
}

std::optional<Match> matchDensityMarks(std::string_view text)
{
    if (hasLineBreak(text))
        return std::nullopt;
    const std::size_t last = text.rfind(densityMark);
    if (last == std::string_view::npos || last < densityMark.size())
        return std::nullopt;
    // The mark's two bytes differ, so two occurrences never overlap.
    const std::size_t first = text.rfind(densityMark, last - densityMark.size());
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::size_t numberStart = first + densityMark.size();
    return Match{text.substr(0, first), text.substr(numberStart, last - numberStart),
                 text.substr(last + densityMark.size())};
}

std::uint32_t readObjectIndex(std::string_view digits)
{
    if (digits.empty())
        throw std::invalid_argument("no object number");
    std::uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            throw std::invalid_argument("object number is not decimal");
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > std::numeric_limits<std::uint32_t>::max())
            throw std::out_of_range("object number out of range");
    }
    return static_cast<std::uint32_t>(value);
}

double readDensity(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range)
        throw std::out_of_range("density out of range");
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        throw std::invalid_argument("density is not a number");
    return value;
}

} // namespace message_patterns
