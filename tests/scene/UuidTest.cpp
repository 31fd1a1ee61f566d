/*
 * Checks the uuid library from its text form down to its bytes. Fresh ids and fixed literals go
 * through to_string and from_string, and the results are compared as text, as bytes, by order and
 * by hash. Malformed strings have to come back as an empty optional.
 */
#include <set>
#include <unordered_set>

#include <gtest/gtest.h>

#include <Uuid.h>

namespace {

// Lower-case hex digits in 8-4-4-4-12 groups. (Checked by hand: std::regex draws false GCC 12
// warnings in the sanitizer builds.)
bool isCanonical(const std::string& text)
{
    if (text.size() != 36)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // True means reject: index 8 has to hold '-', while index 9 has to hold a digit or a to f,
        // so upper case fails too.
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

} // namespace

TEST(Uuid, DefaultIsNilAndGeneratedIdsAreDistinct)
{
    EXPECT_TRUE(uuids::uuid().is_nil());
    EXPECT_EQ(uuids::to_string(uuids::uuid()), "00000000-0000-0000-0000-000000000000");

    std::unordered_set<uuids::uuid> seen;
    for (int i = 0; i < 200; ++i) {
        const uuids::uuid id = uuids::uuid_system_generator{}();
        EXPECT_FALSE(id.is_nil());
        // insert reports false in second when the id is already in the set, which is how a repeat
        // shows up.
        EXPECT_TRUE(seen.insert(id).second);
    }
}

TEST(Uuid, CanonicalTextRoundTrips)
{
    const uuids::uuid id = uuids::uuid_system_generator{}();
    const std::string text = uuids::to_string(id);
    EXPECT_TRUE(isCanonical(text)) << text;
    // An empty optional never equals a value, so a failed parse fails here as well.
    EXPECT_EQ(uuids::uuid::from_string(text), id);

    const auto parsed = uuids::uuid::from_string("0123ABCD-4567-89ab-CDEF-0123456789ab");
    // ASSERT ends the test here on failure, because the lines below dereference the optional.
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(uuids::to_string(*parsed), "0123abcd-4567-89ab-cdef-0123456789ab");
    // Bytes follow the text order: the first digit pair "01" is byte 0 and the last pair "ab" is
    // byte 15.
    EXPECT_EQ(parsed->as_bytes()[0], 0x01);
    EXPECT_EQ(parsed->as_bytes()[15], 0xab);
}

TEST(Uuid, MalformedTextGivesNothing)
{
    // Besides the empty and the short text, these are 35 and 37 characters, wrong separators, a
    // non-hex 'g' and surrounding braces.
    for (const char* text : {"", "0123abcd", "0123abcd-4567-89ab-cdef-0123456789a",
                             "0123abcd-4567-89ab-cdef-0123456789abc", "0123abcd_4567_89ab_cdef_0123456789ab",
                             "0123abcg-4567-89ab-cdef-0123456789ab", "{0123abcd-4567-89ab-cdef-0123456789ab}"}) {
        EXPECT_FALSE(uuids::uuid::from_string(text).has_value()) << text;
    }
}

TEST(Uuid, OrderAndHashFollowTheBytes)
{
    const auto a = *uuids::uuid::from_string("00000000-0000-0000-0000-000000000001");
    const auto b = *uuids::uuid::from_string("00000000-0000-0000-0000-000000000002");
    const auto c = *uuids::uuid::from_string("01000000-0000-0000-0000-000000000000");
    EXPECT_LT(a, b);
    // The last byte of b is larger, but c has 01 in byte 0, so the first bytes must weigh most.
    EXPECT_LT(b, c);
    EXPECT_NE(a, b);
    EXPECT_EQ(std::hash<uuids::uuid>{}(a), std::hash<uuids::uuid>{}(*uuids::uuid::from_string(uuids::to_string(a))));
    EXPECT_NE(std::hash<uuids::uuid>{}(a), std::hash<uuids::uuid>{}(b));
    std::set<uuids::uuid> ordered{c, a, b};
    EXPECT_EQ(*ordered.begin(), a);
}
