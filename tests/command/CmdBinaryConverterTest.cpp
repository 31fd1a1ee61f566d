/*
 * Checks how CmdBinaryConverter reads binary requests and writes binary replies. For decoding,
 * cmdtest::binaryRequest turns options and objects into bytes, a test may cut, patch or extend
 * those bytes, and decodeBinary returns the decoded values or the error text to compare. For
 * encoding, the reply is checked by its total size, by bytes at fixed offsets and through
 * cmdtest::parseBinaryReply. Several tests count byte offsets by hand, so a change to the wire
 * layout has to be carried into those numbers too.
 */
#include "CmdBinaryConverter.h"
#include "CmdExpectedTexts.h"
#include "CmdTestMessages.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using cmdtest::newerVersionText;
using cmdtest::olderVersionText;
using cmdtest::shortPayloadText;

// Writes the lowest byte first by shifting, so the result does not depend on the host's byte
// order: 11 becomes 0b 00 00 00.
std::string u32(uint32_t value)
{
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>(value >> (8 * i));
    return out;
}

using Decoded = cmdtest::DecodedRequest;

Decoded decodeBinary(const std::string& payload) { return cmdtest::decodeRequest(CmdBinaryConverter(), payload); }

// An object with each option set explicitly and both optional lists filled. The unwrap mode 0 is a
// wire value, which the decoder stores as 2.
CmdGeometry fullObject()
{
    CmdGeometry object = cmdtest::quadGrid(42, "Crate", 2, 1);
    object.options.unwrapMode = 0;
    object.options.stretch = 0.5;
    object.options.hardAngle = 30.0;
    object.options.keepSeams = true;
    object.options.cutConcave = true;
    object.options.angleConcave = 12.5;
    object.options.cutConvex = true;
    object.options.angleconvex = 13.5;
    object.options.cutHoles = false;
    object.pinned = {1};
    object.customSeams = {7, 9};
    return object;
}

// Neighbouring fields of the same type get different values, such as 2048 and 512 or 2 and 3
// tiles, so fields read in the wrong order show up.
CmdOptions unusualOptions()
{
    CmdOptions options;
    options.width = 2048;
    options.height = 512;
    options.packMode = 1;
    options.padding = 4.5;
    options.useDensity = true;
    options.density = 256.0;
    options.combine = true;
    options.rescale = false;
    options.preRotate = false;
    options.fullRotation = true;
    options.rotation = 3;
    options.tilesX = 2;
    options.tilesY = 3;
    return options;
}

TEST(BinaryDecode, ReadsEveryFieldOfARequest)
{
    const CmdGeometry sent = fullObject();
    // The explicit length 5 keeps the zero byte inside the name. The name must come back by its
    // announced length; reading it as a C string would give just "n".
    const CmdGeometry second = cmdtest::quadGrid(7, std::string("n\0ame", 5), 1, 1);
    const Decoded d = decodeBinary(cmdtest::binaryRequest(unusualOptions(), {sent, second}));
    ASSERT_TRUE(d.ok) << d.error;

    EXPECT_EQ(d.options.width, 2048u);
    EXPECT_EQ(d.options.height, 512u);
    EXPECT_EQ(d.options.packMode, 1u);
    EXPECT_EQ(d.options.padding, 4.5);
    EXPECT_TRUE(d.options.useDensity);
    EXPECT_EQ(d.options.density, 256.0);
    EXPECT_TRUE(d.options.combine);
    EXPECT_FALSE(d.options.rescale);
    EXPECT_FALSE(d.options.preRotate);
    EXPECT_TRUE(d.options.fullRotation);
    EXPECT_EQ(d.options.rotation, 3u);
    EXPECT_EQ(d.options.tilesX, 2u);
    EXPECT_EQ(d.options.tilesY, 3u);

    ASSERT_EQ(d.objects.size(), 2u);
    const CmdGeometry& got = d.objects[0];
    EXPECT_EQ(got.id, 42u);
    EXPECT_EQ(got.name, "Crate");
    // Sent as 0: the decoder translates the mode instead of copying it, as
    // MapsUnwrapModesToLockingModes lists in full.
    EXPECT_EQ(got.options.unwrapMode, 2u);
    EXPECT_EQ(got.options.stretch, 0.5);
    EXPECT_EQ(got.options.hardAngle, 30.0);
    EXPECT_TRUE(got.options.keepSeams);
    EXPECT_TRUE(got.options.cutConcave);
    EXPECT_EQ(got.options.angleConcave, 12.5);
    EXPECT_TRUE(got.options.cutConvex);
    EXPECT_EQ(got.options.angleconvex, 13.5);
    EXPECT_FALSE(got.options.cutHoles);
    ASSERT_EQ(got.geoVertices.size(), sent.geoVertices.size());
    EXPECT_EQ(got.geoVertices[4].x, sent.geoVertices[4].x);
    EXPECT_EQ(got.geoVertices[4].y, sent.geoVertices[4].y);
    ASSERT_EQ(got.uvVertices.size(), sent.uvVertices.size());
    EXPECT_EQ(got.uvVertices[5].x, sent.uvVertices[5].x);
    EXPECT_EQ(got.uvVertices[5].z, 0.0);
    EXPECT_EQ(got.geoIndices, sent.geoIndices);
    EXPECT_EQ(got.uvIndices, sent.uvIndices);
    EXPECT_EQ(got.polygons, sent.polygons);
    EXPECT_EQ(got.pinned, sent.pinned);
    EXPECT_EQ(got.customSeams, (std::vector<uint32_t>{7, 9}));
    EXPECT_EQ(d.objects[1].name, std::string("n\0ame", 5));
}

TEST(BinaryDecode, MapsUnwrapModesToLockingModes)
{
    // Wire modes 1 and 4 become 3, which locks all polygons in CmdHandler::prepareLibObjects. The
    // others here, including the unknown 5 and 0xffffffff, become 2, which locks just the pinned
    // ones.
    const std::pair<uint32_t, uint32_t> cases[] = {{0, 2}, {1, 3}, {2, 2}, {3, 2}, {4, 3}, {5, 2}, {0xffffffff, 2}};
    for (auto [wire, stored] : cases) {
        CmdGeometry object = cmdtest::quadGrid(1, "a", 1, 1);
        object.options.unwrapMode = wire;
        const Decoded d = decodeBinary(cmdtest::binaryRequest(CmdOptions{}, {object}));
        ASSERT_TRUE(d.ok) << d.error;
        EXPECT_EQ(d.objects[0].options.unwrapMode, stored) << "wire value " << wire;
    }
}

TEST(BinaryDecode, AnyNonZeroFlagByteIsTrue)
{
    // The version takes bytes 0 to 11, width, height and packMode 12 to 23, and padding 24 to 31.
    // That puts useDensity at 32 and, after the eight bytes of density, combine at 41.
    std::string request = cmdtest::binaryRequest(CmdOptions{}, {});
    for (unsigned char flag : {2, 255}) {
        request[32] = static_cast<char>(flag);  // useDensity
        request[41] = static_cast<char>(flag);  // combine
        const Decoded d = decodeBinary(request);
        ASSERT_TRUE(d.ok);
        EXPECT_TRUE(d.options.useDensity);
        EXPECT_TRUE(d.options.combine);
    }
}

TEST(BinaryDecode, ChecksTheInterfaceVersion)
{
    // Versions compare from the first number down, against 1.0.0. A difference in the last number
    // is enough to refuse 1.0.1 as newer, while 0.9.9 is older despite its larger second and third
    // numbers.
    const std::pair<cmdtest::Version, std::string> cases[] = {
        {{1, 0, 1}, newerVersionText}, {{2, 0, 0}, newerVersionText}, {{1, 1, 0}, newerVersionText},
        {{0, 9, 9}, olderVersionText}, {{0, 0, 0}, olderVersionText},
    };
    for (const auto& [version, text] : cases) {
        // The rest of the request is complete and valid, so the version is the sole reason for the
        // refusal.
        const Decoded d = decodeBinary(cmdtest::binaryRequest(CmdOptions{}, {cmdtest::quadGrid(1, "a", 1, 1)}, version));
        EXPECT_FALSE(d.ok);
        EXPECT_EQ(d.error, text) << version[0] << "." << version[1] << "." << version[2];
    }
}

TEST(BinaryDecode, EveryCutOfAValidRequestIsAShortPayload)
{
    CmdGeometry object = fullObject();
    // Two objects make the cuts pass through the boundary between them. A cut exactly there leaves
    // one whole object, yet it must fail because the count announces two.
    const std::string request = cmdtest::binaryRequest(unusualOptions(), {object, object});
    // Shows that the uncut request decodes, so the failures below come from the cut and not from
    // the content.
    ASSERT_TRUE(decodeBinary(request).ok);
    for (size_t length = 0; length < request.size(); ++length) {
        const Decoded d = decodeBinary(request.substr(0, length));
        ASSERT_FALSE(d.ok) << "cut at " << length;
        ASSERT_EQ(d.error, shortPayloadText) << "cut at " << length;
    }
}

TEST(BinaryDecode, VersionAloneFailsAtTheOptions)
{
    // These twelve bytes are an accepted version 1.0.0, so reading gets past the version check and
    // runs out at the first option.
    const Decoded d = decodeBinary(u32(1) + u32(0) + u32(0));
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.error, shortPayloadText);
}

TEST(BinaryDecode, RejectsBytesAfterTheLastObject)
{
    // Even a single zero byte is refused: the payload must end exactly where the last announced
    // object ends.
    const Decoded d = decodeBinary(cmdtest::binaryRequest(CmdOptions{}, {cmdtest::quadGrid(1, "a", 1, 1)}) + std::string(1, '\0'));
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.error, cmdtest::trailingBytesText);
}

TEST(BinaryDecode, NoObjectsDecodesToAnEmptyList)
{
    const Decoded d = decodeBinary(cmdtest::binaryRequest(CmdOptions{}, {}));
    EXPECT_TRUE(d.ok);
    EXPECT_TRUE(d.objects.empty());
}

// Counts that the received bytes cannot hold are refused before anything is sized to them; under the
// address sanitizer a 4-billion-element allocation would abort the test.
TEST(BinaryDecode, HugeCountsAreShortPayloadsWithoutAllocation)
{
    // The version and options fill 57 bytes; cutting there drops the four-byte object count so
    // that the test can append its own.
    const std::string header = cmdtest::binaryRequest(CmdOptions{}, {}).substr(0, 57);
    EXPECT_EQ(decodeBinary(header + u32(0xffffffff) + std::string(200, '\0')).error, shortPayloadText);

    CmdGeometry object = cmdtest::quadGrid(1, "a", 1, 1);
    std::string request = cmdtest::binaryRequest(CmdOptions{}, {object});
    // 61 bytes run through the object count, then come the id (4), the name length (4), the
    // one-byte name and the object options (40), which puts the position count at byte 110. The
    // name length sits at 65.
    const size_t geoCountAt = 61 + 4 + 4 + 1 + 40;
    for (size_t at : {size_t(61 + 4), geoCountAt}) {  // the name length, the position count
        std::string broken = request;
        // The value lies close to the 32-bit limit on purpose. Added in 32 bits to the 69 bytes
        // read up to the end of the name length, it would wrap to 53 and seem to fit.
        broken.replace(at, 4, u32(0xfffffff0));
        EXPECT_EQ(decodeBinary(broken).error, shortPayloadText) << "count at " << at;
    }
}

TEST(BinaryEncode, ResultLayout)
{
    CmdGeometry object;
    object.id = 9;
    object.uvVertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    object.resultUVIndices = {{0, 1, 2}, {0, 2, 3}};
    const std::string body = CmdBinaryConverter().encode({object}, 0.5, 12.0);
    // Type, object count, id, UV count and index count take 20 bytes, four UVs of two doubles 64,
    // six indices 24, and coverage and density 16, together 124. A third coordinate per UV would
    // make it 156.
    ASSERT_EQ(body.size(), 124u);
    const cmdtest::Reply reply = cmdtest::parseBinaryReply(body);
    EXPECT_EQ(reply.type, 0u);
    ASSERT_EQ(reply.objects.size(), 1u);
    EXPECT_EQ(reply.objects[0].id, 9u);
    // The per-polygon lists are joined into one flat list; the reader has to split it again by its
    // own polygon sizes.
    EXPECT_EQ(reply.objects[0].uvIndices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    double coverage = 0.0;
    // Offset 108 is not a multiple of eight, so the double is copied out instead of being read
    // through a cast pointer.
    std::memcpy(&coverage, body.data() + 108, 8);
    // The binary reply carries coverage as a percentage, 0.5 becoming 50.0, whereas the JSON reply
    // keeps the fraction.
    EXPECT_EQ(coverage, 50.0);
    EXPECT_EQ(reply.density, 12.0);
}

TEST(BinaryEncode, ProgressAndErrorLayout)
{
    const CmdBinaryConverter converter;
    const std::string progress = converter.encodeProgress(0.25);
    // A four-byte type and one eight-byte double.
    ASSERT_EQ(progress.size(), 12u);
    EXPECT_EQ(cmdtest::parseBinaryReply(progress).progress, 0.25);

    const std::string error = converter.encodeError("bad \"thing\"");
    // Type and length take four bytes each. The text follows as it is, with its quotes unescaped
    // and no terminator, which makes eleven bytes.
    EXPECT_EQ(error.size(), 8u + 11u);
    EXPECT_EQ(error.substr(0, 8), u32(2) + u32(11));
    EXPECT_EQ(cmdtest::parseBinaryReply(error).message, "bad \"thing\"");
}

} // namespace
