// The FBX node tree: binary and ASCII round trips, and hostile input.

#include <algorithm>
#include <cstring>
#include <random>

#include <zlib.h>

#include <gtest/gtest.h>

#include "FbxAsciiFormat.h"
#include "FbxBinaryFormat.h"
#include "FbxDocumentIO.h"
#include "FbxFixture.h"
#include "FbxZlib.h"

namespace {

using fbx::Document;
using fbx::Node;
using fbx::Property;
using Bytes = std::vector<std::uint8_t>;

// A small scene; with `allTypes`, also one record with every binary property type (ASCII files cannot
// tell int16 from int32 or float from double, so text round trips leave it out).
Document sampleDocument(std::uint32_t version, bool allTypes = true)
{
    fixture::Builder b(version);
    b.setUnitScale(2.54);
    fixture::MeshRecipe mesh = fixture::quadPlane("Plane");
    mesh.uvs.push_back({"second", "ByPolygonVertex", "Direct", {0.25, 0.5, 0.75, 0.5, 0.75, 1, 0.25, 1}, {}});
    // The mesh and the parent model come first because adding the Plane model needs the ids of
    // both.
    const auto geo = b.addMesh(mesh);
    const auto parent = b.addModel("Parent", 0, 0, {fixture::vectorProperty("Lcl Translation", 1, 2, 3, "Lcl Translation")});
    b.addModel("Plane", parent, geo, {fixture::vectorProperty("Lcl Rotation", 0, 90, 0, "Lcl Rotation")});
    Document doc = b.build();
    // A byte array ('c') as embedded images hold them: every byte value, long enough to be compressed.
    std::vector<std::uint8_t> image(300);
    // 7 and 256 share no factor, so the first 256 products modulo 256 are all different; index 37
    // gives 259, stored as 3.
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 7);
    Node video("Video", {Property::string("Texture")});
    video.addChild(Node("ImageData", {Property::byteArray(std::move(image))}));
    doc.nodes.push_back(std::move(video));
    if (!allTypes)
        return doc;
    // Values that a wrong width or sign would spoil: 1 << 40 needs more than 32 bits. The raw
    // value gives its length, since its leading NUL would otherwise end it at once.
    Node all("AllTypes", {Property::int16(-7), Property::boolean(1), Property::int32(-123456), Property::int64(1LL << 40),
                             Property::float32(0.1f), Property::float64(-2.5e-300), Property::string("text \"quoted\""),
                             Property::raw(std::string("\0\1\2\xff", 4))});
    all.addChild(Node("Floats", {Property::floatArray({1.5f, -2.25f, 1e-20f})}));
    all.addChild(Node("Longs", {Property::int64Array({1, -(1LL << 50), 3})}));
    all.addChild(Node("Bools", {Property::boolArray({0, 1, 1, 0})}));
    doc.nodes.push_back(std::move(all));
    return doc;
}

Bytes asBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Uses EXPECT because gtest's ASSERT needs a function returning void; after a failure the caller
// still gets the text, whatever it holds.
std::string asciiText(const Document& doc)
{
    std::string text, error;
    EXPECT_TRUE(fbx::writeAscii(doc, text, error)) << error;
    return text;
}

// Offset of the NULL record that closes the top-level list: follow the records' end offsets.
std::size_t closingNullAt(const Bytes& b, std::uint32_t version)
{
    // Records start after 27 header bytes, the last four of them the version at offset 23. The
    // walk follows the offsets as they stand, so give it only files straight from writeBinary.
    std::size_t at = 27;
    for (;;) {
        // Zeroed first, so copying the four bytes of a 7400 offset into the 64-bit number gives
        // its value on a little-endian machine.
        std::uint64_t end = 0;
        std::memcpy(&end, b.data() + at, version >= 7500 ? 8 : 4);
        if (end == 0)
            return at;
        at = static_cast<std::size_t>(end);
    }
}

// The round trip is checked twice: the tree read back equals the one written, and writing it again
// gives the same bytes, so the reader has to keep whatever the writer bases its output on.
TEST(FbxBinaryRoundTrip, WrittenFileReadsBackToTheSameTreeAndBytes)
{
    for (std::uint32_t version : {7400u, 7500u}) {
        for (int encoding : {-1, 0, 1}) {
            SCOPED_TRACE("version " + std::to_string(version) + ", encoding " + std::to_string(encoding));
            Document doc = sampleDocument(version);
            fixture::setArrayEncoding(doc, encoding);
            const Bytes first = fbx::writeBinary(doc);
            Document read;
            std::string error;
            ASSERT_TRUE(fbx::readBinary(first, read, error)) << error;
            EXPECT_TRUE(read.sameTree(doc));
            EXPECT_EQ(read.version, version);
            EXPECT_EQ(fbx::writeBinary(read), first);
        }
    }
}

TEST(FbxBinaryRoundTrip, RecordOffsetsAreThirtyTwoBitBefore7500AndSixtyFourBitFrom7500)
{
    Document doc;
    doc.nodes.push_back(Node("A", {Property::int32(5)}));
    for (std::uint32_t version : {7400u, 7500u}) {
        doc.version = version;
        const Bytes bytes = fbx::writeBinary(doc);
        // Three numbers, the end offset, property count and property list length, and one byte for
        // the name length: 3 * 4 + 1 = 13 or 3 * 8 + 1 = 25.
        const std::size_t header = version >= 7500 ? 25 : 13;
        // End offsets count from the start of the file. The name takes 1 byte and the property 5,
        // a type code and four value bytes: 27 + 13 + 1 + 5 = 46 for 7400, and 58 for 7500.
        const std::size_t recordEnd = 27 + header + 1 + 5;
        std::uint64_t end = 0;
        std::memcpy(&end, bytes.data() + 27, version >= 7500 ? 8 : 4);
        EXPECT_EQ(end, recordEnd);
        // The top-level list closes with a NULL record of the header's size.
        EXPECT_TRUE(std::all_of(bytes.begin() + recordEnd, bytes.begin() + recordEnd + header, [](auto b) { return b == 0; }));
    }
}

TEST(FbxBinaryRoundTrip, UntouchedCompressedArraysKeepTheirStoredBytes)
{
    // Another writer's zlib output (here: stored blocks, level 0) differs from ours for the same values.
    std::vector<double> values(100, 0.5);
    // compressBound gives the largest size the output can take; compress2 then sets size to the
    // bytes used, and resize cuts off the rest.
    uLongf size = compressBound(static_cast<uLong>(values.size() * 8));
    Bytes packed(size);
    ASSERT_EQ(compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(values.data()),
                  static_cast<uLong>(values.size() * 8), 0),
        Z_OK);
    packed.resize(size);
    Property array = Property::doubleArray(values);
    array.setEncoding({1, std::make_shared<const Bytes>(packed)});
    Document doc;
    doc.nodes.push_back(Node("A", {array}));
    const Bytes file = fbx::writeBinary(doc);
    // Makes sure the foreign bytes really are in the file; without this the last comparison would
    // also pass if both writes had compressed afresh.
    ASSERT_NE(std::search(file.begin(), file.end(), packed.begin(), packed.end()), file.end());

    Document read;
    std::string error;
    ASSERT_TRUE(fbx::readBinary(file, read, error)) << error;
    EXPECT_EQ(read.nodes[0].properties[0].doubles(), values);
    EXPECT_EQ(fbx::writeBinary(read), file);
}

// Covers 7300 as well, which the binary tests leave out. The text is written a second time from
// the tree read back, so number formatting has to be stable too.
TEST(FbxAsciiRoundTrip, TextReadsBackToTheSameTreeAndText)
{
    for (std::uint32_t version : {7300u, 7400u, 7500u}) {
        SCOPED_TRACE(version);
        const Document doc = sampleDocument(version, false);
        const std::string text = asciiText(doc);
        Document read;
        std::string error;
        ASSERT_TRUE(fbx::readAscii(asBytes(text), read, error)) << error;
        EXPECT_TRUE(read.sameTree(doc));
        EXPECT_EQ(asciiText(read), text);
    }
}

// The tree holds name, separator, class; the text shows Class::Name. The 12 counts numbers, three
// for each of four points. Nothing is read back here, so the sample may keep the record with every
// type.
TEST(FbxAsciiRoundTrip, ObjectNamesUseTheClassPrefixAndConvertBack)
{
    const std::string text = asciiText(sampleDocument(7400));
    EXPECT_NE(text.find("\"Model::Plane\""), std::string::npos);
    EXPECT_NE(text.find("\"Geometry::Plane\""), std::string::npos);
    EXPECT_NE(text.find("Vertices: *12 {"), std::string::npos);
}

// Goes from binary to tree, text, tree and binary again, so anything the text drops or retypes
// shows up as a byte difference.
TEST(FbxAsciiRoundTrip, BinaryToAsciiToBinaryGivesTheSameBytes)
{
    const Document doc = sampleDocument(7500, false);
    const Bytes binary = fbx::writeBinary(doc);
    Document fromBinary, fromAscii;
    std::string error;
    ASSERT_TRUE(fbx::readBinary(binary, fromBinary, error)) << error;
    ASSERT_TRUE(fbx::readAscii(asBytes(asciiText(fromBinary)), fromAscii, error)) << error;
    EXPECT_EQ(fbx::writeBinary(fromAscii), binary);
}

// Builds a name as the tree holds it: Wood and Texture give Wood, the separator bytes 00 01, then
// Texture.
std::string nameAndClass(const std::string& name, const std::string& cls)
{
    return name + std::string(fbx::kNameClassSeparator) + cls;
}

// Every string and raw property of the tree, depth first.
void collectStrings(const std::vector<Node>& nodes, std::vector<std::string>& out)
{
    for (const Node& n : nodes) {
        // The record name goes in front, so a failed comparison shows where the string was.
        for (const Property& p : n.properties)
            if (p.type() == fbx::PropertyType::String || p.type() == fbx::PropertyType::Raw)
                out.push_back(n.name + ": " + p.text());
        collectStrings(n.children, out);
    }
}

TEST(FbxAsciiRoundTrip, NameAndClassStringsConvertWhereverTheyOccur)
{
    Document doc = sampleDocument(7400, false);
    // The pairs sit in unlike places: a header record, an object's own name, and child records
    // that name an object.
    Node sceneInfo("SceneInfo", {Property::string(nameAndClass("GlobalInfo", "SceneInfo")), Property::string("UserData")});
    sceneInfo.addChild(Node("Type", {Property::string("UserData")}));
    doc.node("FBXHeaderExtension")->addChild(std::move(sceneInfo));
    Node texture("Texture", {Property::int64(5001), Property::string(nameAndClass("Wood", "Texture")), Property::string("")});
    texture.addChild(Node("TextureName", {Property::string(nameAndClass("Wood", "Texture"))}));
    texture.addChild(Node("Media", {Property::string(nameAndClass("WoodImage", "Video"))}));
    texture.addChild(Node("FileName", {Property::string("C:\\textures\\wood.png")}));
    Node video("Video", {Property::int64(5002), Property::string(nameAndClass("WoodImage", "Video")), Property::string("Clip")});
    // This raw value contains 00 01, the same bytes as the separator, and must come back
    // unconverted.
    video.addChild(Node("Content", {Property::raw(std::string("\x89PNG\0\1\0", 7))}));
    doc.node("Objects")->addChild(std::move(texture));
    doc.node("Objects")->addChild(std::move(video));

    const Bytes binary = fbx::writeBinary(doc);
    Document fromBinary, fromAscii;
    std::string error;
    ASSERT_TRUE(fbx::readBinary(binary, fromBinary, error)) << error;
    const std::string text = asciiText(fromBinary);
    EXPECT_EQ(text.find('\0'), std::string::npos);
    for (const char* written : {"\"SceneInfo::GlobalInfo\"", "TextureName: \"Texture::Wood\"", "Media: \"Video::WoodImage\"",
             "\"Video::WoodImage\", \"Clip\""})
        EXPECT_NE(text.find(written), std::string::npos) << written;

    ASSERT_TRUE(fbx::readAscii(asBytes(text), fromAscii, error)) << error;
    std::vector<std::string> before, after;
    collectStrings(fromBinary.nodes, before);
    collectStrings(fromAscii.nodes, after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(fbx::writeBinary(fromAscii), binary);
}

TEST(FbxAsciiRoundTrip, ArraysAmongOtherValuesKeepEverythingAroundThem)
{
    Document doc;
    // In text an array is a block in braces, as child records are. These records put an array
    // between other values, two arrays in one record, and one beside a child, where the two uses
    // of braces meet.
    Node odd("Odd", {Property::int32(1), Property::doubleArray({1.5, -2.25}), Property::string("after"), Property::int32(7)});
    odd.addChild(Node("Inner", {Property::int32(3)}));
    doc.nodes.push_back(std::move(odd));
    doc.nodes.push_back(Node("Two", {Property::doubleArray({0.5}), Property::doubleArray({0.25, 0.75})}));
    Node withChildren("ArrayAndChildren", {Property::doubleArray({4.5})});
    withChildren.addChild(Node("Inner", {Property::string("kept")}));
    doc.nodes.push_back(std::move(withChildren));
    Document read;
    std::string error;
    ASSERT_TRUE(fbx::readAscii(asBytes(asciiText(doc)), read, error)) << error;
    EXPECT_TRUE(read.sameTree(doc));
}

TEST(FbxAsciiWriter, RefusesWhatTextCannotCarry)
{
    // Literals with a NUL carry an explicit length, or they would end there. One separator becomes
    // the class prefix; with two, a zero byte is left over and refused. Errors count properties
    // from 0: in the control byte case the number is property 0 and the string property 1.
    const struct {
        std::string name;
        Node record;
        std::string reason;
    } cases[] = {
        {"NUL inside a string", Node("A", {Property::string(std::string("a\0b", 3))}), "byte 0x00"},
        {"separator twice", Node("A", {Property::string(nameAndClass(nameAndClass("a", "b"), "c"))}), "byte 0x00"},
        {"control byte", Node("A", {Property::int32(1), Property::string("bell\x07")}), "property 1 of record 'A'"},
        {"record name with a space", Node("two words"), "record name 'two words'"},
        {"record name with a colon", Node("a:b"), "record name 'a:b'"},
        {"empty record name", Node(""), "record name ''"},
        {"record name with a NUL", Node(std::string("a\0", 2)), "record name 'a\\x00'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        // The bad record sits one level down, so the check has to reach nested records.
        doc.nodes.push_back(Node("Top"));
        doc.nodes.back().addChild(c.record);
        // Filled beforehand, so the empty() check shows that a refusal clears the output.
        std::string text = "stale", error;
        EXPECT_FALSE(fbx::writeAscii(doc, text, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << "error: " << error;
        EXPECT_TRUE(text.empty());
    }
    // Tabs, line breaks, quotes and UTF-8 are text.
    Document fine;
    fine.nodes.push_back(Node("A", {Property::string("tab\tline\nquote\" \xc3\xa9")}));
    std::string text, error;
    ASSERT_TRUE(fbx::writeAscii(fine, text, error)) << error;
    Document read;
    ASSERT_TRUE(fbx::readAscii(asBytes(text), read, error)) << error;
    EXPECT_EQ(read.nodes.back().properties[0].text(), fine.nodes[0].properties[0].text());
}

TEST(FbxAsciiReader, EmbeddedContentInSeveralPiecesBecomesOneRawProperty)
{
    const std::string sevenBytes("\0\1\2\3\4\5\6", 7);
    // Base64 turns three bytes into four characters: AAEC is 0 1 2, AwQF is 3 4 5 and Bg== is 6.
    // Pieces cut inside a group decode only when joined, while padded pieces each end on their own
    // (AA== is 0, AQ== is 1), so the reader has to handle both.
    const struct {
        std::string name;
        std::string content; // the Content record's values as written in the file
        std::string bytes;
    } cases[] = {
        {"one piece", "\"AAECAwQFBg==\"", sevenBytes},
        {"pieces cut between groups", "\"AAEC\", \"AwQF\", \"Bg==\"", sevenBytes},
        {"pieces cut inside a group", "\"AAECAw\", \"QFBg==\"", sevenBytes},
        {"each piece padded", "\"AA==\",\"AQ==\",\"AgMEBQY=\"", sevenBytes},
        {"a leading comma, one piece a line", ",\n\t\t\"AAECAwQF\",\n\t\t\"Bg==\"", sevenBytes},
        {"empty", "\"\"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = "; FBX 7.4.0 project file\nObjects:  {\n\tVideo: 9, \"Video::Clip\", \"Clip\" {\n"
                                 "\t\tContent: " + c.content + "\n\t}\n}\n";
        Document ascii, binary;
        std::string error;
        ASSERT_TRUE(fbx::readAscii(asBytes(text), ascii, error)) << error;
        ASSERT_TRUE(fbx::readBinary(fbx::writeBinary(ascii), binary, error)) << error;
        const Node& content = *binary.node("Objects")->children[0].child("Content");
        ASSERT_EQ(content.properties.size(), 1u);
        EXPECT_EQ(content.properties[0].type(), fbx::PropertyType::Raw);
        EXPECT_EQ(content.properties[0].text(), c.bytes);
    }
    // Text that is not base64 is kept as it is.
    Document doc;
    std::string error;
    // The first piece alone would decode; the second does not, and so the record keeps two
    // properties instead of one joined value.
    ASSERT_TRUE(fbx::readAscii(asBytes("; FBX 7.4.0 project file\nContent: \"AAEC\", \"not base64\"\n"), doc, error)) << error;
    ASSERT_EQ(doc.nodes[0].properties.size(), 2u);
    EXPECT_EQ(doc.nodes[0].properties[1].text(), "not base64");
}

TEST(FbxAsciiReader, ReadsHandWrittenText)
{
    const std::string text = "; FBX 7.4.0 project file\n"
                             "FBXHeaderExtension:  {\n\tFBXVersion: 7400\n}\n"
                             "Objects:  {\n"
                             "\tModel: 42, \"Model::Box\", \"Mesh\" {\n"
                             "\t\tProperties70:  {\n"
                             "\t\t\tP: \"Lcl Translation\", \"Lcl Translation\", \"\", \"A\",1,-2.5,3e2\n"
                             "\t\t}\n"
                             "\t\tShading: Y\n"
                             "\t}\n"
                             "\tGeometry: 7, \"Geometry::Box\", \"Mesh\" {\n"
                             "\t\tVertices: *6 {\n\t\t\ta: 0,0,0,\n1,1,1\n\t\t} \n"
                             "\t\tPolygonVertexIndex: *3 {\n\t\t\ta: 0,1,-2\n\t\t}\n"
                             "\t}\n"
                             "}\n"
                             "Connections:  {\n\tC: \"OO\",42,0 ; a comment\n}\n";
    Document doc;
    std::string error;
    ASSERT_TRUE(fbx::readDocument(asBytes(text), doc, error)) << error;
    EXPECT_EQ(doc.format, fbx::FileFormat::Ascii);
    EXPECT_EQ(doc.version, 7400u);
    const Node& model = doc.node("Objects")->children[0];
    // Small ids still have to be 64-bit, here and in the connections below: the text carries no
    // types, so the type has to come from what the record is.
    EXPECT_EQ(model.properties[0].type(), fbx::PropertyType::Int64);
    // Three bytes of name, two of separator, five of class; the text has name and class the other
    // way round.
    EXPECT_EQ(model.properties[1].text(), std::string("Box\0\1Model", 10));
    const Node& p = model.child("Properties70")->children[0];
    EXPECT_EQ(p.properties[5].type(), fbx::PropertyType::Double);
    EXPECT_DOUBLE_EQ(p.properties[6].toDouble(), 300.0);
    const Node& geo = doc.node("Objects")->children[1];
    // Written as whole numbers, yet expected as doubles: the look of the values must not decide
    // the type of a vertex array.
    EXPECT_EQ(geo.child("Vertices")->properties[0].type(), fbx::PropertyType::DoubleArray);
    // The negative value marks the last corner of a polygon and is passed on undecoded.
    EXPECT_EQ(geo.child("PolygonVertexIndex")->properties[0].int32s(), (std::vector<std::int32_t>{0, 1, -2}));
    const Node& c = doc.node("Connections")->children[0];
    EXPECT_EQ(c.properties[1].type(), fbx::PropertyType::Int64);
}

// --- hostile input -------------------------------------------------------------------------------------

template <class T> void poke(Bytes& b, std::size_t at, T v) { std::memcpy(b.data() + at, &v, sizeof(T)); }

// A 7400 file holding one record "A" with one double array property: offsets below are fixed.
constexpr std::size_t kArrayCount = 27 + 13 + 1 + 1, kArrayEncoding = kArrayCount + 4, kArrayStored = kArrayCount + 8,
                      kArrayData = kArrayCount + 12;

// In a 7400 file the fields lie at fixed places: count at 27 + 13 + 1 + 1 = 42, encoding at 46,
// stored length at 50, data from 54. The 64 default values take 512 bytes and repeat every seven,
// so they compress well. Encoding 0 stores them plain, 1 as zlib data.
Bytes oneArrayFile(int encoding, std::size_t n = 64)
{
    Document doc;
    std::vector<double> values(n);
    for (std::size_t i = 0; i < n; ++i)
        values[i] = static_cast<double>(i % 7);
    doc.nodes.push_back(Node("A", {Property::doubleArray(values)}));
    fixture::setArrayEncoding(doc, encoding);
    return fbx::writeBinary(doc);
}

// Opens depth records inside one another and closes them all, so the depth is the only thing to
// object to.
std::string nestedAscii(int depth)
{
    std::string s = "; FBX 7.4.0 project file\n";
    for (int i = 0; i < depth; ++i)
        s += "L: 1 {\n";
    for (int i = 0; i < depth; ++i)
        s += "}\n";
    return s;
}

struct HostileCase {
    std::string name;
    Bytes bytes;
    std::string reason; // a piece of the expected error text
};

// Pairs each input with a piece of the message it must fail with. Where a valid file is altered,
// only one thing about it is changed, so that the expected check is the one that refuses it.
std::vector<HostileCase> hostileCases()
{
    std::vector<HostileCase> cases;
    cases.push_back({"empty", {}, "empty"});
    std::mt19937 rng(7);
    Bytes noise(4096);
    for (auto& b : noise)
        b = static_cast<std::uint8_t>(rng() % 256);
    noise[0] = 0x80; // neither text nor the binary magic
    cases.push_back({"random bytes", noise, "not an FBX file"});

    Bytes magicOnly = fbx::writeBinary(Document{});
    // Cuts inside the version, which takes bytes 23 to 26.
    magicOnly.resize(25);
    cases.push_back({"header cut", magicOnly, "header is truncated"});

    Bytes oldVersion = fbx::writeBinary(Document{});
    poke<std::uint32_t>(oldVersion, 23, 6100);
    cases.push_back({"version 6100", oldVersion, "version 6100 is not supported"});

    // The one-array file with one 32-bit field overwritten.
    const auto poked = [](int encoding, std::size_t at, std::uint32_t value) {
        Bytes b = oneArrayFile(encoding);
        poke(b, at, value);
        return b;
    };
    // The record starts at 27 with its end offset, followed by the property count at 31 and the
    // property list length at 35.
    cases.push_back({"end offset past the file", poked(0, 27, 0x7fffffff), "outside its enclosing range"});
    // 20 lies before the record itself, so following it would lead back over bytes already read.
    cases.push_back({"end offset backwards", poked(0, 27, 20), "outside its enclosing range"});
    cases.push_back({"property list longer than the record", poked(0, 27 + 8, 0x00ffffff), "runs past the record's end"});
    cases.push_back({"huge property count", poked(0, 27 + 4, 0xffffffff), "claims 4294967295 properties"});
    // A plain array must hold count * 8 bytes, which the stored length contradicts.
    cases.push_back({"huge plain array count", poked(0, kArrayCount, 0xffffffff), "instead of"});
    // Compressed data has no fixed size per value, but there is a limit to what that many stored
    // bytes can expand to.
    cases.push_back({"huge compressed array count", poked(1, kArrayCount, 0xffffffff), "compressed bytes can hold"});
    cases.push_back({"stored length past the record", poked(1, kArrayStored, 0xfffffff0), "runs past its record"});
    // The stream holds 64 doubles.
    cases.push_back({"zlib data larger than declared", poked(1, kArrayCount, 10), "more than its declared 80 bytes"});
    // 65 values would need 520 bytes where the stream gives 512; the case before declares 80 and
    // finds more.
    cases.push_back({"zlib data smaller than declared", poked(1, kArrayCount, 65), "compressed array"});
    cases.push_back({"unknown array encoding", poked(0, kArrayEncoding, 7), "unknown array encoding 7"});

    Bytes badZlib = oneArrayFile(1);
    // Leaves the two-byte zlib header intact, so the damage is met while inflating.
    for (std::size_t i = kArrayData + 2; i < kArrayData + 12; ++i)
        badZlib[i] ^= 0x5a;
    cases.push_back({"damaged zlib data", badZlib, "compressed array"});

    Bytes typeCode = oneArrayFile(0);
    // The type code is the byte just before the count; 'Q' is 81, the number in the message.
    typeCode[kArrayCount - 1] = 'Q';
    cases.push_back({"unknown property type", typeCode, "unknown property type code 81"});

    Bytes noNull = oneArrayFile(0);
    noNull.resize(closingNullAt(noNull, 7400)); // drop the closing NULL record and the footer
    cases.push_back({"missing closing NULL record", noNull, "NULL record"});

    cases.push_back({"deep binary nesting", fbx::writeBinary(fixture::nestedRecords(200)), "nest deeper than 64"});
    cases.push_back({"deep ASCII nesting", asBytes(nestedAscii(200)), "nest deeper than 64"});
    cases.push_back({"ASCII unclosed record", asBytes("; FBX 7.4.0 project file\nA: 1 {\n B: 2\n"), "missing '}'"});
    cases.push_back({"ASCII unclosed string", asBytes("; FBX 7.4.0 project file\nA: \"open\n"), "not closed"});
    cases.push_back({"ASCII array count", asBytes("; FBX 7.4.0 project file\nA: *999999999 {\n a: 1,2\n}\n"),
        "declares 999999999 values but holds 2"});
    cases.push_back({"ASCII array junk", asBytes("; FBX 7.4.0 project file\nA: *2 {\n a: 1,x\n}\n"), "not a number"});
    cases.push_back({"ASCII stray brace", asBytes("; FBX 7.4.0 project file\n}\n"), "unexpected '}'"});
    cases.push_back({"ASCII without version", asBytes("A: 1\n"), "no FBX version"});
    cases.push_back({"ASCII NUL byte", Bytes{'A', ':', ' ', 0, '\n'}, "NUL byte"});
    cases.push_back({"ASCII record name of 256 bytes", asBytes("; FBX 7.4.0 project file\n" + std::string(256, 'N') + ": 1\n"),
        "record name longer than 255 bytes at line 2"});
    return cases;
}

TEST(FbxHostileInput, EachCaseFailsWithItsReason)
{
    for (const HostileCase& c : hostileCases()) {
        SCOPED_TRACE(c.name);
        Document doc;
        std::string error;
        EXPECT_FALSE(fbx::readDocument(c.bytes, doc, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << "error: " << error;
        // A refused file must leave no partial tree behind.
        EXPECT_TRUE(doc.nodes.empty());
    }
}

TEST(FbxHostileInput, EveryTruncationOfAFileFails)
{
    for (std::uint32_t version : {7500u}) {
        const Bytes full = fbx::writeBinary(sampleDocument(version));
        // The footer is optional for readers; every cut before the closing NULL record must fail.
        const std::size_t closingEnd = closingNullAt(full, version) + (version >= 7500 ? 25 : 13);
        // The last cut drops just the final byte of the closing NULL record, which is 25 bytes
        // long for 7500.
        for (std::size_t n = 0; n < closingEnd; ++n) {
            Document doc;
            std::string error;
            // ASSERT stops at the first cut that reads, instead of reporting a failure for each
            // one.
            ASSERT_FALSE(fbx::readDocument({full.data(), n}, doc, error)) << "cut at " << n;
            ASSERT_FALSE(error.empty());
        }
    }
}

TEST(FbxHostileInput, DamagedFilesNeverCrash)
{
    const Bytes original = fbx::writeBinary(sampleDocument(7500));
    // The fixed seed makes a failing round repeatable. Each round overwrites up to 8 random bytes
    // of a fresh copy.
    std::mt19937 rng(12345);
    int read = 0;
    for (int round = 0; round < 3000; ++round) {
        Bytes b = original;
        const int edits = 1 + static_cast<int>(rng() % 8);
        for (int e = 0; e < edits; ++e)
            b[rng() % b.size()] = static_cast<std::uint8_t>(rng() % 256);
        Document doc;
        std::string error;
        // Either outcome is fine, since an edit may only change a value; a refusal has to come
        // with a message.
        if (fbx::readDocument(b, doc, error))
            ++read;
        else
            EXPECT_FALSE(error.empty());
    }
    EXPECT_GT(read, 0); // some edits hit values, not structure
}

// --- memory budget ------------------------------------------------------------------------------------

constexpr std::uint64_t kMiB = 1024 * 1024;

TEST(FbxMemoryBudget, FilesAskingForMoreThanTheBudgetFailWithTheReason)
{
    // Many tiny properties: two bytes each in the file, a whole property record each in memory.
    Document manyValues;
    manyValues.nodes.push_back(Node("A", std::vector<Property>(200000, Property::boolean(1))));
    std::string asciiArray = "; FBX 7.4.0 project file\nA: *200000 {\n a: 0";
    // Starts at 1 because the first value is already in the text, which makes 200000 in all, as
    // declared.
    for (int i = 1; i < 200000; ++i)
        asciiArray += ",1";
    asciiArray += "\n}\n";
    // 40 MiB has room for two arrays of 16 MiB but not for a third; 16777216 is 16 MiB in bytes.
    // fitsDefaultBudget marks the files that are refused only because the budget given is small.
    const struct {
        std::string name;
        Bytes bytes;
        std::uint64_t budget;
        std::string reason;
        bool fitsDefaultBudget;
    } cases[] = {
        {"compressed arrays of 16 MiB each", fixture::memoryBomb(16, 16 * kMiB), 40 * kMiB, "array of 16777216 bytes", false},
        {"many small properties", fbx::writeBinary(manyValues), 1 * kMiB, "200000 properties of record 'A'", true},
        {"long ASCII array", asBytes(asciiArray), 1 * kMiB, "an array", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fbx::MemoryBudget budget(c.budget);
        Document doc;
        std::string error;
        EXPECT_FALSE(fbx::readDocument(c.bytes, doc, error, budget));
        EXPECT_NE(error.find("the file needs more memory than its budget of " + std::to_string(c.budget / kMiB) + " MiB"),
            std::string::npos) << "error: " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << "error: " << error;
        EXPECT_TRUE(budget.exceeded());
        // A refused request must not be counted, so the use stays within the limit.
        EXPECT_LE(budget.used(), c.budget);
        EXPECT_TRUE(doc.nodes.empty());
        // Ordinary files read within the default budget of their size.
        if (c.fitsDefaultBudget) {
            EXPECT_TRUE(fbx::readDocument(c.bytes, doc, error)) << error;
        }
    }
}

TEST(FbxMemoryBudget, IsSixtyFourTimesTheFileSizePlus256MiBWithinTheAvailableMemory)
{
    const std::uint64_t plenty = UINT64_MAX;
    EXPECT_EQ(fbx::readBudget(0, plenty), 256 * kMiB);
    // 64 * 3 + 256 = 448 MiB; on the next line a file of the same size is held to the 100 MiB
    // available.
    EXPECT_EQ(fbx::readBudget(3 * kMiB, plenty), (64 * 3 + 256) * kMiB);
    EXPECT_EQ(fbx::readBudget(3 * kMiB, 100 * kMiB), 100 * kMiB);
    // 64 times this size does not fit 64 bits, so the result must stop at the maximum and not wrap
    // to a small budget.
    EXPECT_EQ(fbx::readBudget(UINT64_MAX / 2, plenty), plenty); // no overflow
    EXPECT_GT(fbx::availableMemory(), 0u);
    EXPECT_LE(fbx::readBudget(1, fbx::availableMemory()), fbx::availableMemory());
}

TEST(FbxZlib, InflatesExactlyAndRejectsOtherSizes)
{
    Bytes data(1000);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i * 31);
    const Bytes packed = fbx::deflateBytes(data);
    Bytes out;
    std::string error;
    EXPECT_TRUE(fbx::inflateExactly(packed, 1000, out, error)) << error;
    EXPECT_EQ(out, data);
    // One byte too few and one too many both fail, so the caller has to know the exact size. Half
    // a stream ends early and fails even with the right size.
    EXPECT_FALSE(fbx::inflateExactly(packed, 999, out, error));
    EXPECT_FALSE(fbx::inflateExactly(packed, 1001, out, error));
    EXPECT_FALSE(fbx::inflateExactly({packed.data(), packed.size() / 2}, 1000, out, error));
}

} // namespace
