/*
 * Checks that the matchers split a message into head, number and tail, and that the two number
 * readers accept or reject exactly the texts listed here. Tables of cases pass through one
 * comparison helper, which covers both matches and refusals. Further tests feed the matchers very
 * long texts and random bytes, then compare them with std::regex on thousands of short random
 * texts. Both random generators have fixed seeds, so a failing input comes back on the next run.
 */
#include "MessagePatterns.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

using namespace message_patterns;

namespace {

// The mark is two bytes long, so a text can also hold just one half of it; several cases below
// depend on that.
const std::string rho = "\xCF\x81";

// One row of a table. The last three fields count only when matches is true; rows that expect no
// match leave them empty.
struct Case {
    const char* label;
    std::string text;
    bool matches;
    std::string head, number, tail;
};

// ASSERT_EQ returns from this helper only, so after a mismatch the caller's loop still goes on to
// its next case. The label in each message tells which row failed.
void expectMatch(const std::optional<Match>& match, const Case& c)
{
    ASSERT_EQ(match.has_value(), c.matches) << c.label;
    if (!match)
        return;
    EXPECT_EQ(match->head, c.head) << c.label;
    EXPECT_EQ(match->number, c.number) << c.label;
    EXPECT_EQ(match->tail, c.tail) << c.label;
}

TEST(MessagePatterns, ObjectPrefix)
{
    // The digits may be missing, but the colon must follow them directly. The row with the nul
    // byte passes its lengths, 13 for the text and 5 for the tail, because a string built from a
    // plain literal would end at the nul.
    const std::vector<Case> cases = {
        {"engine warning", "Object 12: No uv data provided for this object.", true, "Object ", "12",
         ": No uv data provided for this object."},
        {"colon only", "Object 3:", true, "Object ", "3", ":"},
        {"empty number", "Object : text", true, "Object ", "", ": text"},
        {"no colon after number", "Object 12 has no colon", false, "", "", ""},
        {"letters in number", "Object 1a: x", false, "", "", ""},
        {"lead not at start", "The Object 1: x", false, "", "", ""},
        {"lower case lead", "object 1: x", false, "", "", ""},
        {"carriage return in tail", "Object 1: a\rb", false, "", "", ""},
        {"line feed in tail", "Object 1: a\nb", false, "", "", ""},
        {"nul byte in tail", std::string("Object 1: a\0b", 13), true, "Object ", "1", std::string(": a\0b", 5)},
        {"empty text", "", false, "", "", ""},
    };
    for (const Case& c : cases)
        expectMatch(matchObjectPrefix(c.text), c);
}

TEST(MessagePatterns, PackMissingUVAndUnwrappingFailed)
{
    // Here nothing has to follow the lead: the number and the tail may both be empty. The cut lead
    // lacks only its final space and must already fail.
    const std::string missing = "Packing failed: No uv data provided for object ";
    const std::vector<Case> missingCases = {
        {"number and rest", missing + "4 (channel 2)", true, missing, "4", " (channel 2)"},
        {"number only", missing + "17", true, missing, "17", ""},
        {"no number", missing + "x", true, missing, "", "x"},
        {"lead only", missing, true, missing, "", ""},
        {"cut lead", missing.substr(0, missing.size() - 1), false, "", "", ""},
        {"carriage return", missing + "4\r", false, "", "", ""},
    };
    for (const Case& c : missingCases)
        expectMatch(matchPackMissingUV(c.text), c);

    // The number stays text, so "0123" keeps its leading zero; turning it into a value is left to
    // readObjectIndex.
    const std::string failed = "Unwrapping failed for object ";
    const std::vector<Case> failedCases = {
        {"number and reason", failed + "2. Bad data", true, failed, "2", ". Bad data"},
        {"digits run to the end", failed + "0123", true, failed, "0123", ""},
        {"prefixed", "x" + failed + "2", false, "", "", ""},
    };
    for (const Case& c : failedCases)
        expectMatch(matchUnwrappingFailed(c.text), c);
}

TEST(MessagePatterns, DensityMarks)
{
    // With more than two marks the last two count: four letters a to d with marks between them
    // give the head "a", mark, "b", then the number "c" and the tail "d". The half marks are
    // written as separate literals because a hex escape would otherwise swallow the following b or
    // c as another digit. The split mark holds one whole mark in its middle, which is one too few.
    const std::vector<Case> cases = {
        {"summary", "87.512%  |  " + rho + "12.34" + rho + "  |  1.52s", true, "87.512%  |  ", "12.34", "  |  1.52s"},
        {"last two marks delimit", "a" + rho + "b" + rho + "c" + rho + "d", true, "a" + rho + "b", "c", "d"},
        {"adjacent marks", rho + rho, true, "", "", ""},
        {"one mark", "a" + rho + "b", false, "", "", ""},
        {"half marks", "a\xCF" "b\x81" "c", false, "", "", ""},
        {"mark split by a byte", "\xCF\xCF\x81\x81", false, "", "", ""},
        {"carriage return", rho + "1" + rho + "\r", false, "", "", ""},
    };
    for (const Case& c : cases)
        expectMatch(matchDensityMarks(c.text), c);
}

TEST(MessagePatterns, ReadObjectIndex)
{
    EXPECT_EQ(readObjectIndex("0"), 0u);
    EXPECT_EQ(readObjectIndex("0012"), 12u);
    // This is the largest value 32 bits can hold; one more has to throw, as checked below.
    EXPECT_EQ(readObjectIndex("4294967295"), 4294967295u);
    // Leading zeros add no value, so the length of the text alone must not decide that a number is
    // out of range.
    EXPECT_EQ(readObjectIndex(std::string(5000, '0') + "7"), 7u);
    EXPECT_THROW(readObjectIndex(""), std::invalid_argument);
    EXPECT_THROW(readObjectIndex("4294967296"), std::out_of_range);
    EXPECT_THROW(readObjectIndex(std::string(40000, '9')), std::out_of_range);
}

TEST(MessagePatterns, ReadDensity)
{
    EXPECT_DOUBLE_EQ(readDensity("12.34"), 12.34);
    EXPECT_DOUBLE_EQ(readDensity(" 7 "), 7.0);
    EXPECT_DOUBLE_EQ(readDensity("1e3"), 1000.0);
    // strtod would take "nan", "inf" and "0x10", and would stop quietly before the x in "12.3x";
    // readDensity has to refuse them all.
    for (const char* bad : {"", " ", "abc", "12.3x", "nan", "inf", "1 2", "0x10"})
        EXPECT_THROW(readDensity(bad), std::invalid_argument) << bad;
    // Well formed but beyond the largest double, about 1.8e308, hence a different exception from
    // the malformed texts above.
    EXPECT_THROW(readDensity("1e400"), std::out_of_range);
}

// Texts of 40 KB and more overflow the stack of a backtracking regular-expression engine; the matchers
// must take them in their stride.
TEST(MessagePatterns, LongAndHostileTexts)
{
    const std::string filler(40 * 1024, 'x');
    const std::string digits(40 * 1024, '7');
    expectMatch(matchObjectPrefix("Object 5:" + filler), {"long tail", "", true, "Object ", "5", ":" + filler});
    expectMatch(matchObjectPrefix("Object " + digits + ":"), {"long number", "", true, "Object ", digits, ":"});
    // Without the colon, the long run of digits must end in a plain refusal.
    EXPECT_FALSE(matchObjectPrefix("Object " + digits));
    expectMatch(matchDensityMarks(filler + rho + filler + rho + filler),
                {"long summary", "", true, filler, filler, filler});

    std::string manyMarks;
    for (int i = 0; i < 20000; ++i)
        manyMarks += rho;
    const auto marks = matchDensityMarks(manyMarks);
    ASSERT_TRUE(marks);
    // The last two marks, 4 bytes of the 40000, delimit an empty number, so the head keeps 39996
    // bytes.
    EXPECT_EQ(marks->head.size(), manyMarks.size() - 4);
    EXPECT_TRUE(marks->number.empty());

    // Random bytes hold line breaks, which no pattern lets through, wherever a lead stands.
    std::string binary(64 * 1024, '\0');
    std::mt19937 random(7);
    for (char& c : binary)
        c = static_cast<char>(random() & 0xFF);
    // The refusals below rest on a line break being present, so that is checked first.
    ASSERT_NE(binary.find_first_of("\r\n"), std::string::npos);
    // Apart from the empty one, each lead satisfies the start of one pattern, which leaves the
    // line breaks behind it as the reason for the refusal.
    for (const std::string& lead : {std::string(), std::string("Object 1:"),
                                    std::string("Packing failed: No uv data provided for object 1"),
                                    std::string("Unwrapping failed for object 1"), rho + "1" + rho}) {
        EXPECT_FALSE(matchObjectPrefix(lead + binary));
        EXPECT_FALSE(matchPackMissingUV(lead + binary));
        EXPECT_FALSE(matchUnwrappingFailed(lead + binary));
        EXPECT_FALSE(matchDensityMarks(lead + binary));
    }
}

// On short texts std::regex is safe, so it serves as the reference for what the patterns mean. The
// missing-UV pattern captures its tail here only to compare it; the match is the same.
TEST(MessagePatterns, AgreeWithTheRegularExpressionsOnShortTexts)
{
    // The first group of the density expression is greedy, which is why the last two marks delimit
    // the number there as well.
    const struct {
        const char* label;
        std::regex reference;
        std::optional<Match> (*matcher)(std::string_view);
    } patterns[] = {
        {"object prefix", std::regex("(Object )([0-9]*)(:.*)"), &matchObjectPrefix},
        {"missing UVs", std::regex("(Packing failed: No uv data provided for object )([0-9]*)(.*)"), &matchPackMissingUV},
        {"unwrapping failed", std::regex("(Unwrapping failed for object )([0-9]*)(.*)"), &matchUnwrappingFailed},
        {"density", std::regex("(.*)" + rho + "(.*)" + rho + "(.*)"), &matchDensityMarks},
    };
    // Whole leads mixed with half marks and line breaks produce near misses as well as matches;
    // the two halves side by side form a whole mark.
    const std::vector<std::string> pieces = {"Object ", "Packing failed: No uv data provided for object ",
                                             "Unwrapping failed for object ", "1", "23", ":", " ", rho,
                                             "\xCF", "\x81", "\r", "\n", std::string(1, '\0'), "x", "."};
    std::mt19937 random(12345);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        // Between 0 and 7 pieces, so the empty text is tried too.
        const int count = static_cast<int>(random() % 8);
        for (int i = 0; i < count; ++i)
            text += pieces[random() % pieces.size()];

        for (const auto& pattern : patterns) {
            std::smatch groups;
            const bool expected = std::regex_match(text, groups, pattern.reference);
            const auto match = pattern.matcher(text);
            ASSERT_EQ(match.has_value(), expected) << pattern.label << ": " << text;
            if (!match)
                continue;
            // The groups point into text, which must therefore stay unchanged until these
            // comparisons are done.
            EXPECT_EQ(match->head, groups[1].str()) << pattern.label;
            EXPECT_EQ(match->number, groups[2].str()) << pattern.label;
            EXPECT_EQ(match->tail, groups[3].str()) << pattern.label;
        }
    }
}

} // namespace
