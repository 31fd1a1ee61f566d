/*
 * Checks how CmdJsonConverter reads JSON requests and writes JSON replies, and how
 * parseJsonExactly reads numbers. The first group sends whole requests through decodeJson and
 * compares options, objects or error texts. The second calls the static conversion functions on
 * single values, because requests may hold numbers, strings or other kinds where another kind is
 * expected. The last group encodes replies and parses them again, with a bit-exact round trip of
 * UVs through both directions.
 */
#include "CmdExpectedTexts.h"
#include "CmdJsonConverter.h"
#include "CmdJsonNumbers.h"
#include "CmdTestMessages.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>

namespace json = boost::json;

namespace {

using Decoded = cmdtest::DecodedRequest;

Decoded decodeJson(const std::string& payload) { return cmdtest::decodeRequest(CmdJsonConverter(), payload); }

// The library's own reading, which is enough where the last bit of a double does not matter; the
// round trip test uses parseJsonExactly instead.
json::value parse(const std::string& text) { return json::parse(text); }

TEST(JsonDecode, MinimalObjectHasDefaultsAndNoUVs)
{
    const Decoded d = decodeJson(R"({"version":[1,0,0],"objects":[{"id":7,"geoVertices":[[0,0,0],[1,0,0],[1,1,0]],)"
                             R"("geoIndices":[0,1,2],"polygons":[3]}]})");
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.options.width, 1024u);
    EXPECT_EQ(d.options.padding, 2.0);
    EXPECT_TRUE(d.options.rescale);
    ASSERT_EQ(d.objects.size(), 1u);
    const CmdGeometry& object = d.objects[0];
    EXPECT_EQ(object.id, 7u);
    // Not sent, so this is the default; the same goes for the stretch below.
    EXPECT_EQ(object.options.unwrapMode, 1u);
    EXPECT_EQ(object.options.stretch, 0.15);
    EXPECT_EQ(object.geoVertices.size(), 3u);
    EXPECT_EQ(object.geoVertices[2].y, 1.0);
    EXPECT_EQ(object.geoIndices, (std::vector<uint32_t>{0, 1, 2}));
    // Missing UVs stay missing after decoding; CmdGeometry::validate later derives them from the
    // positions.
    EXPECT_TRUE(object.uvVertices.empty());
    EXPECT_TRUE(object.uvIndices.empty());
}

TEST(JsonDecode, ReadsWhatTheRequestWriterWrites)
{
    CmdOptions options;
    options.width = 4096;
    options.padding = 3.25;
    options.useDensity = true;
    options.tilesY = 2;
    CmdGeometry object = cmdtest::quadGrid(5, "Cube", 2, 2);
    // A mode that the binary decoder would turn into 3.
    object.options.unwrapMode = 4;
    object.options.angleconvex = 10.0;
    object.options.cutHoles = false;
    object.pinned = {3};
    object.customSeams = {1, 2};
    const Decoded d = decodeJson(cmdtest::jsonRequest(options, {object}));
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.options.width, 4096u);
    EXPECT_EQ(d.options.padding, 3.25);
    EXPECT_TRUE(d.options.useDensity);
    EXPECT_EQ(d.options.tilesY, 2u);
    const CmdGeometry& got = d.objects.at(0);
    EXPECT_EQ(got.name, "\"Cube\"");  // the JSON text of the value
    EXPECT_EQ(got.options.unwrapMode, 4u);  // passed on as sent
    EXPECT_EQ(got.options.angleconvex, 10.0);
    EXPECT_FALSE(got.options.cutHoles);
    EXPECT_EQ(got.uvVertices.size(), object.uvVertices.size());
    EXPECT_EQ(got.uvIndices, object.uvIndices);
    EXPECT_EQ(got.polygons, object.polygons);
    EXPECT_EQ(got.pinned, object.pinned);
    EXPECT_EQ(got.customSeams, object.customSeams);
}

TEST(JsonDecode, VersionRules)
{
    struct Case {
        const char* version;
        bool ok;
        std::string error;
    };
    // The version must be an array of at least three entries; a fourth is ignored, and anything
    // shorter or of another kind counts as older. Entries must be exact unsigned 32-bit numbers,
    // so 1.0 passes while -1, 1.5 and 4294967296, one past the limit, are refused with the JSON
    // library's own message.
    const Case cases[] = {
        {"[1,0,0]", true, ""},
        {"[1,0,0,9]", true, ""},
        {"[1.0,0,0]", true, ""},
        {"[1,0,1]", false, cmdtest::newerVersionText},
        {"[2,0,0]", false, cmdtest::newerVersionText},
        {"[0,9,9]", false, cmdtest::olderVersionText},
        {"[1,0]", false, cmdtest::olderVersionText},
        {"\"1.0.0\"", false, cmdtest::olderVersionText},
        {"null", false, cmdtest::olderVersionText},
        {"[\"1\",0,0]", false, "not a number"},
        {"[-1,0,0]", false, "not exact"},
        {"[1.5,0,0]", false, "not exact"},
        {"[4294967296,0,0]", false, "not exact"},
    };
    for (const Case& c : cases) {
        // The version comes after the objects, so the check must find it by key and not by
        // position.
        const Decoded d = decodeJson(std::string(R"({"objects":[],"version":)") + c.version + "}");
        EXPECT_EQ(d.ok, c.ok) << c.version;
        EXPECT_EQ(d.error, c.error) << c.version;
    }
    // A request without a version is treated like one from an older client.
    EXPECT_EQ(decodeJson("{}").error, cmdtest::olderVersionText);
}

TEST(JsonDecode, SyntaxAndStructureErrors)
{
    // The first five fail in the parser: input that ends early, text after the value, a trailing
    // comma, and forty nested arrays, which exceed the depth limit. The others are valid JSON
    // whose top level is not an object.
    const std::pair<std::string, std::string> cases[] = {
        {"", "incomplete JSON"},
        {"{\"version\":[1,0,0]", "incomplete JSON"},
        {"{} x", "extra data"},
        {"{\"a\":1,}", "syntax error"},
        {std::string(40, '[') + std::string(40, ']'), "too deep"},
        {"[1,0,0]", cmdtest::invalidStructureText},
        {"\"text\"", cmdtest::invalidStructureText},
        {"3", cmdtest::invalidStructureText},
        {"null", cmdtest::invalidStructureText},
    };
    for (const auto& [text, error] : cases) {
        const Decoded d = decodeJson(text);
        EXPECT_FALSE(d.ok) << text;
        EXPECT_EQ(d.error, error) << text;
    }
}

TEST(JsonDecode, ObjectsListSkipsNonObjects)
{
    // Entries that are not objects are dropped without an error. The bare {"id":2} is kept even
    // though it has no geometry, because checking that is left to validate.
    const Decoded d = decodeJson(R"({"version":[1,0,0],"objects":[1,{"id":2},"x",[]]})");
    ASSERT_TRUE(d.ok);
    ASSERT_EQ(d.objects.size(), 1u);
    EXPECT_EQ(d.objects[0].id, 2u);
    // An "objects" value that is not a list counts as an empty list and is not read as a single
    // object.
    EXPECT_TRUE(decodeJson(R"({"version":[1,0,0],"objects":{"id":2}})").objects.empty());
}

TEST(JsonDecode, OptionsOfUnexpectedKindsAreConverted)
{
    // Option values are converted, never refused. 2048.9 loses its fraction, null becomes 0, and
    // the text "false" counts as true because it is a non-empty string.
    const Decoded d = decodeJson(R"({"version":[1,0,0],"width":"2048","height":2048.9,"packMode":true,"rotation":null,)"
                             R"("useDensity":"false","combine":0,"rescale":[],"padding":"1e999","density":"inf"})");
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.options.width, 2048u);
    EXPECT_EQ(d.options.height, 2048u);
    EXPECT_EQ(d.options.packMode, 1u);
    EXPECT_EQ(d.options.rotation, 0u);
    EXPECT_TRUE(d.options.useDensity);
    EXPECT_FALSE(d.options.combine);
    EXPECT_FALSE(d.options.rescale);
    EXPECT_EQ(d.options.padding, 0.0);  // beyond the double range counts as out of range
    EXPECT_TRUE(std::isinf(d.options.density));  // mapped before it reaches the engine
}

TEST(JsonValues, Uint32Conversions)
{
    // Integers keep their low 32 bits: -1 becomes 4294967295 and 4294967301, which is 2^32 + 5,
    // becomes 5. Doubles lose their fraction first. Huge ones behave as if limited to signed 64
    // bits: the largest such value ends in 32 one bits, the smallest in 32 zero bits, hence
    // 4294967295 for 1e300 and 0 for -1e300. Strings give their leading number, or 0 if there is
    // none or it is out of range.
    const std::pair<const char*, uint32_t> cases[] = {
        {"null", 0}, {"true", 1}, {"false", 0}, {"7", 7}, {"-1", 4294967295u}, {"4294967301", 5},
        {"18446744073709551615", 4294967295u}, {"2048.9", 2048}, {"-1.5", 4294967295u}, {"1e300", 4294967295u},
        {"-1e300", 0}, {"\"2048\"", 2048}, {"\"  12abc\"", 12}, {"\"-1\"", 4294967295u}, {"\"abc\"", 0},
        {"\"99999999999999999999999\"", 0}, {"\"12\\u0000 34\"", 12}, {"[5]", 0}, {"{\"a\":5}", 0},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(CmdJsonConverter::getValueAsUint32(parse(text)), expected) << text;
}

TEST(JsonValues, Uint32OfNaNIsZero)
{
    // JSON text cannot spell NaN or infinity, so these values are built directly.
    EXPECT_EQ(CmdJsonConverter::getValueAsUint32(json::value(std::nan(""))), 0u);
    EXPECT_EQ(CmdJsonConverter::getValueAsUint32(json::value(INFINITY)), 4294967295u);
}

TEST(JsonValues, DoubleConversions)
{
    // The largest 64-bit integer has no exact double and rounds to 2^64. Strings are read up to
    // the first character that does not fit, and a number beyond the double range gives 0, not
    // infinity.
    const std::pair<const char*, double> cases[] = {
        {"null", 0.0}, {"true", 1.0}, {"-3", -3.0}, {"18446744073709551615", 18446744073709551615.0}, {"2.5", 2.5},
        {"\" 2.5xyz\"", 2.5}, {"\"abc\"", 0.0}, {"\"1e99999\"", 0.0}, {"\"1e999\"", 0.0}, {"[1]", 0.0}, {"{}", 0.0},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(CmdJsonConverter::getValueAsDouble(parse(text)), expected) << text;
}

TEST(JsonValues, BoolConversions)
{
    // Numbers are true when not zero; strings, arrays and objects are true when not empty,
    // whatever they hold. So "false" and [0] are both true.
    const std::pair<const char*, bool> cases[] = {
        {"null", false}, {"true", true}, {"0", false}, {"-2", true}, {"0.0", false}, {"0.5", true},
        {"\"\"", false}, {"\"false\"", true}, {"[]", false}, {"[0]", true}, {"{}", false}, {"{\"a\":0}", true},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(CmdJsonConverter::getValueAsBool(parse(text)), expected) << text;
    // NaN compares unequal to zero and therefore counts as true.
    EXPECT_TRUE(CmdJsonConverter::getValueAsBool(json::value(std::nan(""))));
}

// The value is serialized, not unwrapped: a string keeps its quotes and escapes, and any other
// kind gives its compact JSON text.
TEST(JsonValues, StringIsTheValuesJsonText)
{
    EXPECT_EQ(CmdJsonConverter::getValueAsString(parse("\"Cube\"")), "\"Cube\"");
    EXPECT_EQ(CmdJsonConverter::getValueAsString(parse("\"a\\\"b\"")), "\"a\\\"b\"");
    EXPECT_EQ(CmdJsonConverter::getValueAsString(parse("12")), "12");
    EXPECT_EQ(CmdJsonConverter::getValueAsString(parse("[1,{\"a\":null}]")), "[1,{\"a\":null}]");
}

TEST(JsonValues, Vertices)
{
    // An entry that is no array or is too short is filled up with zeros, and extra coordinates are
    // dropped. It still yields one vertex, so later vertices keep the positions that the indices
    // refer to. Coordinates go through the same conversion as other doubles, so "1.5" and true are
    // accepted.
    const std::pair<const char*, SimpleLibVertex> cases[] = {
        {"5", {0, 0, 0}}, {"[]", {0, 0, 0}}, {"[0.25]", {0.25, 0, 0}}, {"[1,2]", {1, 2, 0}},
        {"[1,2,3,4]", {1, 2, 3}}, {"[\"1.5\",null,true]", {1.5, 0, 1}},
    };
    for (const auto& [text, expected] : cases) {
        std::vector<SimpleLibVertex> list;
        CmdJsonConverter::decodeVectorVert(list, parse(std::string("[") + text + "]"));
        ASSERT_EQ(list.size(), 1u) << text;
        EXPECT_EQ(list[0].x, expected.x) << text;
        EXPECT_EQ(list[0].y, expected.y) << text;
        EXPECT_EQ(list[0].z, expected.z) << text;
    }
    // A value that is not an array leaves the target list as it was; it is not cleared.
    std::vector<uint32_t> untouched{1, 2};
    CmdJsonConverter::decodeVectorUInt(untouched, parse("{\"a\":1}"));
    EXPECT_EQ(untouched, (std::vector<uint32_t>{1, 2}));
}

TEST(JsonEncode, ResultKeysAndValues)
{
    CmdGeometry object;
    object.id = 3;
    object.uvVertices = {{0.5, 0.25, 9.0}, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}};
    object.resultUVIndices = {{0, 1, 2}};
    const std::string body = CmdJsonConverter().encode({object}, 0.5, 100.0);
    const json::object reply = parse(body).as_object();
    std::vector<std::string> keys;
    for (const auto& entry : reply)
        keys.emplace_back(entry.key());
    // The keys are compared in the order in which they were written, so this also fixes their
    // order in the reply.
    EXPECT_EQ(keys, (std::vector<std::string>{"type", "objects", "coverage", "density"}));
    EXPECT_TRUE(reply.at("type").is_int64());
    // The fraction as passed in, unlike the percentage in the binary reply.
    EXPECT_EQ(reply.at("coverage").as_double(), 0.5);
    const json::object& first = reply.at("objects").as_array().at(0).as_object();
    EXPECT_EQ(first.at("id").to_number<uint32_t>(), 3u);
    EXPECT_EQ(json::serialize(first.at("uvIndices")), "[0,1,2]");
    EXPECT_EQ(first.at("uvVertices").as_array().at(0).as_array().size(), 2u);  // no third coordinate
    // No spaces between the tokens, and none of these values contains one.
    EXPECT_EQ(body.find(' '), std::string::npos);
}

TEST(JsonEncode, NonFiniteNumbersBecomeNull)
{
    CmdGeometry object;
    // JSON has no spelling for NaN or infinity, so a reply holding them as numbers could not be
    // parsed by the client.
    object.uvVertices = {{std::nan(""), INFINITY, 0.0}};
    const std::string body = CmdJsonConverter().encode({object}, std::nan(""), -INFINITY);
    EXPECT_EQ(body.find("NaN"), std::string::npos);
    EXPECT_EQ(body.find("Infinity"), std::string::npos);
    const json::object reply = parse(body).as_object();
    EXPECT_TRUE(reply.at("coverage").is_null());
    EXPECT_TRUE(reply.at("density").is_null());
    // Null keeps the place of each coordinate, so the pair still has two entries.
    EXPECT_EQ(json::serialize(reply.at("objects").as_array().at(0).at("uvVertices")), "[[null,null]]");
}

TEST(JsonNumbers, UVsSurviveRequestAndReplyBitExact)
{
    // Values whose shortest text the library's own reading gets one unit in the last place wrong, and the
    // extremes of the double range.
    const std::vector<double> values = {0.1, 1.0 / 3.0, 0.30000000000000004, 0.8294207863974758,
                                        0.6158372408826172, 2.2250738585072014e-308, 4.9e-324, 1.7976931348623157e308,
                                        -0.0, 123456789.12345679, 7e-5, 1.0};
    CmdGeometry object;
    // The negated copy in the second coordinate also covers the sign, including the pair of -0.0
    // and 0.0.
    for (double value : values)
        object.uvVertices.push_back({value, -value, 0.0});
    const std::string body = CmdJsonConverter().encode({object}, 0.1, 0.7);
    json::error_code ec;
    // The exact reader is needed here; with the library's own reading some of these values would
    // come back one bit off even if the reply text were right.
    const json::value reply = parseJsonExactly(body, ec);
    ASSERT_FALSE(ec) << body;
    const json::array& uvs = reply.at("objects").as_array().at(0).at("uvVertices").as_array();
    ASSERT_EQ(uvs.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        // Compared by bits because == treats -0.0 and 0.0 as equal and would miss a lost sign.
        EXPECT_EQ(std::bit_cast<uint64_t>(uvs[i].as_array().at(0).to_number<double>()), std::bit_cast<uint64_t>(values[i]))
            << values[i];
        EXPECT_EQ(uvs[i].as_array().at(1).to_number<double>(), -values[i]);
    }

    // A request spelling the same values with 17 digits decodes to the same doubles.
    std::string list;
    for (double value : values) {
        char text[64];
        // 17 significant digits are enough to identify any double. The longest entry is 23 and 24
        // characters for the two numbers plus four separators, 51 in all, which fits the buffer.
        std::snprintf(text, sizeof text, "%s[%.17g,%.17g]", list.empty() ? "" : ",", value, -value);
        list += text;
    }
    std::vector<SimpleLibVertex> decoded;
    CmdJsonConverter::decodeVectorVert(decoded, parseJsonExactly("{\"a\":[" + list + "]}", ec).at("a"));
    ASSERT_EQ(decoded.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(std::bit_cast<uint64_t>(decoded[i].x), std::bit_cast<uint64_t>(values[i])) << values[i];
    // A bare number that is too large becomes infinity, whereas the same number inside a string is
    // converted to 0.
    EXPECT_TRUE(parseJsonExactly("[1e400]", ec).as_array().at(0).as_double() == INFINITY)
        << "beyond the double range stays an infinity";
    // A second value after the first is reported through the error code, just as the request
    // decoder reports extra data.
    parseJsonExactly("[1] 2", ec);
    EXPECT_EQ(ec, json::error::extra_data);
}

TEST(JsonEncode, ProgressAndError)
{
    const CmdJsonConverter converter;
    // The whole text is compared, which fixes the key order and the exponent form of the number.
    EXPECT_EQ(converter.encodeProgress(0.5), R"({"type":1,"progress":5E-1})");
    // Quotes and the line break must be escaped. In the raw string the backslash and n are two
    // separate characters, as they appear in the reply.
    EXPECT_EQ(converter.encodeError("say \"hi\"\nnow"), R"({"type":2,"message":"say \"hi\"\nnow"})");
}

} // namespace
