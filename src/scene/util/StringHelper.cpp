/*
 * Trims and lower-cases names and counts up the numbers in them. incrementNumberSuffix handles
 * only digits at the very end and goes through a 64-bit integer, which loses leading zeros;
 * incrementFileName takes the last run anywhere and works on the characters, which keeps them.
 */
#include "StringHelper.h"

#include <charconv>
#include <cstdint>

namespace StringHelper {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Adds one to a run of decimal digits, keeping its width unless the carry needs one more digit.
std::string incrementDigits(std::string digits)
{
    // The carry runs from the right: "199" becomes "200", while "99" runs out of digits and
    // becomes "100".
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return digits;
        }
        digits[i] = '0';
    }
    return "1" + digits;
}

} // namespace

std::string toLowerAscii(std::string text)
{
    // Bytes outside 'A' to 'Z' pass through, so UTF-8 sequences stay intact.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

void trimWhitespace(std::string& text)
{
    std::size_t first = 0;
    while (first < text.size() && isWhitespace(text[first]))
        ++first;
    text.erase(0, first);
    // Measured after the first erase; text that was all whitespace is empty by now.
    std::size_t end = text.size();
    while (end > 0 && isWhitespace(text[end - 1]))
        --end;
    text.erase(end);
}

bool hasNumberSuffix(const std::string& text)
{
    return !text.empty() && isDigit(text.back());
}

void incrementNumberSuffix(std::string& text)
{
    std::size_t runStart = text.size();
    while (runStart > 0 && isDigit(text[runStart - 1]))
        --runStart;
    const std::string run = text.substr(runStart);

    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(run.data(), run.data() + run.size(), value);
    // The upper bound keeps value + 1 from overflowing.
    const bool parsed = !run.empty() && error == std::errc() && end == run.data() + run.size() &&
                        value < INT64_MAX;
    text.erase(runStart);
    text += parsed ? std::to_string(value + 1) : run + "0";
}

std::string incrementFileName(const std::string& name)
{
    // In "scan_v007_final" runEnd stops at 9 and runStart at 6, which encloses "007".
    std::size_t runEnd = name.size();
    while (runEnd > 0 && !isDigit(name[runEnd - 1]))
        --runEnd;
    if (runEnd == 0)
        return name + "_1";
    std::size_t runStart = runEnd;
    while (runStart > 0 && isDigit(name[runStart - 1]))
        --runStart;
    return name.substr(0, runStart) + incrementDigits(name.substr(runStart, runEnd - runStart)) + name.substr(runEnd);
}

} // namespace StringHelper
