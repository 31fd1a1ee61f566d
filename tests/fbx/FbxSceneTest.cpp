// The object layer: scenes read through the importer, node transforms and units compared with what Assimp
// reads from the same bytes, UV elements, and export that rewrites only the UV records.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <limits>

#include <gtest/gtest.h>

#include "Fbx.h"
#include "FbxAssimpReference.h"
#include "FbxBinaryFormat.h"
#include "FbxDocumentIO.h"
#include "FbxFixture.h"

namespace {

using namespace fbxsdk;
using Bytes = std::vector<std::uint8_t>;
using fixture::intProperty;
using fixture::vectorProperty;

// An in-memory stream for the importer and exporter.
class MemoryStream : public FbxStream {
public:
    // The importer gets its file through `bytes`, and the default empty buffer is what an exporter
    // writes into. The stream starts closed, and only `Open` changes that.
    explicit MemoryStream(Bytes bytes = {}) : bytes_(std::move(bytes)) {}
    EState GetState() override { return open_ ? eOpen : eClosed; }
    // Opening rewinds to the start but keeps the buffer, so a stream filled once can be opened and
    // read again from byte 0. Writing over old, longer content would leave its tail in place;
    // `save` avoids that by starting from an empty stream.
    bool Open(void*) override { return open_ = true, pos_ = 0, true; }
    bool Close() override { return open_ = false, true; }
    bool Flush() override { return true; }
    std::size_t Write(const void* data, FbxUInt64 n) override
    {
        // The buffer grows only when the write runs past its end, and before the copy, so the
        // destination exists. With 10 bytes held and the position at 8, writing 5 bytes resizes to
        // 13; a write that stays inside, after a seek back, overwrites in place and keeps the
        // rest.
        if (pos_ + n > bytes_.size())
            bytes_.resize(pos_ + n);
        std::memcpy(bytes_.data() + pos_, data, n);
        pos_ += n;
        return n;
    }
    std::size_t Read(void* data, FbxUInt64 n) const override
    {
        // The first test handles a position at or past the end, where the unsigned subtraction
        // would otherwise wrap to a huge count. With 10 bytes and the position at 8, a request for
        // 5 returns 2, and the next one returns 0.
        const std::size_t m = pos_ >= bytes_.size() ? 0 : std::min<std::size_t>(n, bytes_.size() - pos_);
        std::memcpy(data, bytes_.data() + pos_, m);
        // Reading moves the position although `Read` is const in the interface, which is why
        // `pos_` is mutable.
        pos_ += m;
        return m;
    }
    int GetReaderID() const override { return 0; }
    int GetWriterID() const override { return 0; }
    void Seek(const FbxInt64& offset, const FbxFile::ESeekPos& origin) override
    {
        // The target is not clamped to the buffer. From a position past the end `Read` returns 0
        // and `Write` fills the gap with zero bytes through its resize.
        pos_ = origin == FbxFile::eBegin ? offset : origin == FbxFile::eCurrent ? pos_ + offset : bytes_.size() + offset;
    }
    FbxInt64 GetPosition() const override { return static_cast<FbxInt64>(pos_); }
    void SetPosition(FbxInt64 p) override { pos_ = static_cast<std::size_t>(p); }
    int GetError() const override { return 0; }
    void ClearError() override {}
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
    // One position serves both reading and writing, so switching between the two needs a seek.
    mutable std::size_t pos_ = 0;
    bool open_ = false;
};

// Every test gets its own manager, through which `load` and `save` create their objects. Both
// leave their status text in `error`, so a test can print it on a failed check or search it for
// the expected reason.
class FbxSceneTest : public ::testing::Test {
protected:
    void SetUp() override { manager = FbxManager::Create(); }
    void TearDown() override { manager->Destroy(); }

    // Returns null when either step fails, after destroying the half-read scene. The stream is a
    // local that dies on return, so a scene must have taken everything it needs from the bytes
    // during `Import`.
    FbxScene* load(const Bytes& bytes)
    {
        FbxImporter* importer = FbxImporter::Create(manager, "");
        MemoryStream stream(bytes);
        FbxScene* scene = FbxScene::Create(manager, "test");
        // Import runs only if Initialize succeeded, so after a failure the status still describes
        // the step that failed.
        const bool ok = importer->Initialize(&stream, nullptr, 0) && importer->Import(scene);
        // The text is copied into a std::string before the importer is destroyed, because the
        // status it comes from belongs to the importer. It is overwritten on success too, so a
        // test must look at `error` before its next load or save.
        error = importer->GetStatus().GetErrorString();
        importer->Destroy();
        if (!ok) {
            scene->Destroy();
            return nullptr;
        }
        return scene;
    }

    // Writer 0 is binary and 1 is ASCII. An empty result means failure: whatever reached the
    // stream before the error is dropped, so no test can mistake a partial file for a good one.
    Bytes save(FbxScene* scene, int writer)
    {
        FbxExporter* exporter = FbxExporter::Create(manager, "");
        MemoryStream stream;
        const bool ok = exporter->Initialize(&stream, nullptr, writer) && exporter->Export(scene);
        error = exporter->GetStatus().GetErrorString();
        exporter->Destroy();
        return ok ? stream.bytes() : Bytes{};
    }

    FbxManager* manager = nullptr;
    // Text of the latest load or save. Tests also hand it to `readDocument` and `detachSharedMesh`
    // as their error output, which replaces what was there.
    std::string error;
};

// Depth-first search that tests a node before its children and returns the first match, so with
// duplicate names the earliest in tree order wins. A null start gives null, as does a name that is
// not under `node`; nodes that hang off no root are therefore not found from the root.
FbxNode* findNode(FbxNode* node, const std::string& name)
{
    if (!node)
        return nullptr;
    if (name == node->GetName())
        return node;
    for (int i = 0; i < node->GetChildCount(); ++i)
        if (FbxNode* hit = findNode(node->GetChild(i), name))
            return hit;
    return nullptr;
}

// World positions of a node's mesh corners, the way the import computes them.
std::vector<FbxVector4> worldCorners(FbxNode& node)
{
    // Stays the identity when the node has no attribute.
    FbxAMatrix geometric;
    if (node.GetNodeAttribute())
        geometric.SetTRS(node.GetGeometricTranslation(FbxNode::eSourcePivot), node.GetGeometricRotation(FbxNode::eSourcePivot),
            node.GetGeometricScaling(FbxNode::eSourcePivot));
    // The geometric transform moves the node's own mesh but is not inherited by child nodes, so
    // the global transform does not include it and it is multiplied in here. Standing on the
    // right, it is applied to the points first.
    const FbxAMatrix world = node.EvaluateGlobalTransform() * geometric;
    std::vector<FbxVector4> out;
    // The node must carry a mesh, as the pointer is used unchecked. The result has one entry per
    // polygon corner, in polygon order, with shared points repeated: a pentagon, a quad and a
    // triangle give 5 + 4 + 3 = 12 entries.
    FbxMesh* mesh = node.GetMesh();
    for (int p = 0; p < mesh->GetPolygonCount(); ++p)
        for (int k = 0; k < mesh->GetPolygonSize(p); ++k)
            out.push_back(world.MultT(mesh->GetControlPointAt(mesh->GetPolygonVertex(p, k))));
    return out;
}

// Order matters: a later test takes entry 0 as its compressed binary file. The value 2 in `arrays`
// also tells the byte-for-byte test to use the ASCII writer.
const std::vector<fixture::Encoding> kEncodings = {
    {"binary 7400 compressed", 7400, 1}, {"binary 7400 plain", 7400, 0}, {"binary 7500", 7500, -1}, {"ASCII 7400", 7400, 2}};


// Compares x, y and z only; the fourth component of FbxVector4 has no counterpart in the
// reference.
void expectNear(const FbxVector4& ours, const std::array<double, 3>& theirs)
{
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(ours[c], theirs[static_cast<std::size_t>(c)], 1e-4);
}

TEST_F(FbxSceneTest, WorldPositionsMatchAssimpInEveryEncoding)
{
    for (const fixture::Encoding& e : kEncodings) {
        SCOPED_TRACE(e.name);
        const Bytes bytes = fixture::encodedTransformScene(e);
        FbxScene* scene = load(bytes);
        ASSERT_NE(scene, nullptr) << error;
        reference::AssimpScene assimp(bytes);
        ASSERT_TRUE(assimp.ok()) << assimp.error();
        for (const char* name : {"Child", "Grand", "Other"}) {
            SCOPED_TRACE(name);
            FbxNode* node = findNode(scene->GetRootNode(), name);
            ASSERT_NE(node, nullptr);
            const auto ours = worldCorners(*node);
            const auto theirs = assimp.meshesOf(name);
            // The sizes are asserted before the loop indexes both lists, so a mismatch stops the
            // test instead of reading past an end.
            ASSERT_EQ(theirs.size(), 1u);
            ASSERT_EQ(ours.size(), theirs[0].corners.size());
            for (std::size_t i = 0; i < ours.size(); ++i)
                expectNear(ours[i], theirs[0].corners[i].position);
            // Sizes 5, 4, 3 show that the reference kept the polygons whole and in file order. Had
            // it split them into triangles, corner i would not mean the same corner on both sides.
            EXPECT_EQ(theirs[0].polygonSizes, (std::vector<unsigned>{5, 4, 3}));
        }
        // The three nodes share one mesh object.
        EXPECT_EQ(findNode(scene->GetRootNode(), "Child")->GetMesh(), findNode(scene->GetRootNode(), "Other")->GetMesh());
    }
}

TEST_F(FbxSceneTest, InheritanceTypesTreatTheParentScaleAsTheFormatSays)
{
    // Grandparent scale 3 and parent scale 2 along X; the child turns 90 degrees about Z. Point (1, 0, 0).
    struct Case {
        int inherit;
        // The child's turn takes (1, 0, 0) to (0, 1, 0). Type 1 scales after the turn, and an X
        // scale leaves that point alone: 1. Type 0 applies both inherited scales before the turn,
        // while the point still lies on X: 3 * 2 = 6. Type 2 also scales before the turn but
        // leaves out the direct parent's 2, so only the grandparent's 3 remains.
        double expectedY;
    } cases[] = {{1, 1.0}, {0, 6.0}, {2, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inherit);
        fixture::Builder b;
        fixture::MeshRecipe m;
        // All three points coincide, so corner 0 stands for the whole mesh and the expected
        // position can be worked out by hand.
        m.points = {1, 0, 0, 1, 0, 0, 1, 0, 0};
        m.polygons = {{0, 1, 2}};
        const auto geo = b.addMesh(m);
        const auto grand = b.addModel("G", 0, 0, {vectorProperty("Lcl Scaling", 3, 1, 1, "Lcl Scaling")});
        const auto parent = b.addModel("P", grand, 0, {vectorProperty("Lcl Scaling", 2, 1, 1, "Lcl Scaling")});
        b.addModel("C", parent, geo, {vectorProperty("Lcl Rotation", 0, 0, 90, "Lcl Rotation"), intProperty("InheritType", c.inherit)});
        FbxScene* scene = load(fbx::writeBinary(b.build()));
        ASSERT_NE(scene, nullptr) << error;
        const FbxVector4 p = worldCorners(*findNode(scene->GetRootNode(), "C"))[0];
        EXPECT_NEAR(p[0], 0.0, 1e-9);
        EXPECT_NEAR(p[1], c.expectedY, 1e-9);
        EXPECT_NEAR(p[2], 0.0, 1e-9);
    }
}

TEST_F(FbxSceneTest, PreRotationAndRotationOrderNeedRotationActive)
{
    fixture::Builder b;
    fixture::MeshRecipe m;
    m.points = {1, 0, 0, 1, 0, 0, 1, 0, 0};
    m.polygons = {{0, 1, 2}};
    const auto geo = b.addMesh(m);
    // Both nodes carry the same 90 degrees about Z. Without `RotationActive` it must be ignored
    // and the point stays at (1, 0, 0); with it the point moves to (0, 1, 0).
    b.addModel("Off", 0, geo, {vectorProperty("PreRotation", 0, 0, 90)});
    b.addModel("On", 0, geo, {vectorProperty("PreRotation", 0, 0, 90), intProperty("RotationActive", 1, "bool")});
    FbxScene* scene = load(fbx::writeBinary(b.build()));
    ASSERT_NE(scene, nullptr) << error;
    const FbxVector4 off = worldCorners(*findNode(scene->GetRootNode(), "Off"))[0];
    const FbxVector4 on = worldCorners(*findNode(scene->GetRootNode(), "On"))[0];
    EXPECT_NEAR(off[0], 1.0, 1e-9);
    EXPECT_NEAR(on[0], 0.0, 1e-9);
    EXPECT_NEAR(on[1], 1.0, 1e-9);
}

TEST_F(FbxSceneTest, UnitScaleComesFromTheGlobalSettings)
{
    for (double unit : {1.0, 100.0, 2.54}) {
        fixture::Builder b;
        b.setUnitScale(unit);
        b.addModel("Empty", 0, 0);
        const Bytes bytes = fbx::writeBinary(b.build());
        FbxScene* scene = load(bytes);
        ASSERT_NE(scene, nullptr) << error;
        EXPECT_DOUBLE_EQ(scene->GetGlobalSettings().GetSystemUnit().GetScaleFactor(), unit);
        reference::AssimpScene assimp(bytes);
        EXPECT_NEAR(assimp.metadataFloat("UnitScaleFactor"), unit, 1e-6);
    }
    fbx::Document noSettings = fixture::Builder().build();
    // Erased by position, so this relies on the builder writing the header first and the global
    // settings second. The scene must then load with the default factor of 1 rather than fail.
    noSettings.nodes.erase(noSettings.nodes.begin() + 1); // GlobalSettings
    FbxScene* scene = load(fbx::writeBinary(noSettings));
    ASSERT_NE(scene, nullptr) << error;
    EXPECT_DOUBLE_EQ(scene->GetGlobalSettings().GetSystemUnit().GetScaleFactor(), 1.0);
}

TEST_F(FbxSceneTest, UVElementsComeInLayerOrderWithTheirModes)
{
    fixture::MeshRecipe m = fixture::mixedPolygons();
    // Eight u, v pairs, one for each of the eight control points of `mixedPolygons`, so no index
    // list is needed.
    m.uvs.push_back({"perPoint", "ByVertice", "Direct", {0, 0, 1, 0, 1, 1, 0, 1, 0.5, 0.5, 0.1, 0.9, 0.9, 0.1, 0.3, 0.3}, {}});
    // One index per polygon into two pairs: polygons 0 and 2 use (0.75, 0.75) and polygon 1 uses
    // (0.25, 0.25). The check below that index 2 reads 1 comes from this list.
    m.uvs.push_back({"perPolygon", "ByPolygon", "IndexToDirect", {0.25, 0.25, 0.75, 0.75}, {1, 0, 1}});
    m.uvs.push_back({"same", "AllSame", "IndexToDirect", {0.5, 0.5}, {0}});
    fixture::Builder b;
    // The mesh is an argument of `addModel`, so it is added before the model and becomes the first
    // object. The lookup of `children[0]` below depends on that.
    b.addModel("Shape", 0, b.addMesh(m));
    fbx::Document doc = b.build();
    // Put the layers in reverse order in the file: layer numbers, not file order, decide.
    auto& geoKids = doc.node("Objects")->children[0].children;
    // The 5 is the two UV sets that `mixedPolygons` brings plus the three added above; it must
    // change if a set is added or removed.
    std::reverse(geoKids.end() - 5, geoKids.end());
    FbxScene* scene = load(fbx::writeBinary(doc));
    ASSERT_NE(scene, nullptr) << error;
    FbxMesh* mesh = findNode(scene->GetRootNode(), "Shape")->GetMesh();
    ASSERT_EQ(mesh->GetElementUVCount(), 5);
    FbxStringList names;
    mesh->GetUVSetNames(names);
    ASSERT_EQ(names.GetCount(), 5);
    EXPECT_STREQ(names[0], "main");
    EXPECT_STREQ(names[1], "lightmap");
    EXPECT_STREQ(names[4], "same");
    EXPECT_EQ(mesh->GetElementUV(1)->GetReferenceMode(), FbxLayerElement::eDirect);
    EXPECT_EQ(mesh->GetElementUV(2)->GetMappingMode(), FbxLayerElement::eByControlPoint);
    EXPECT_EQ(mesh->GetElementUV(3)->GetMappingMode(), FbxLayerElement::eByPolygon);
    EXPECT_EQ(mesh->GetElementUV(4)->GetMappingMode(), FbxLayerElement::eAllSame);
    EXPECT_EQ(mesh->GetElementUV(3)->GetIndexArray().GetAt(2), 1);
    EXPECT_EQ(mesh->GetElementUV(0)->GetDirectArray().GetAt(3), FbxVector2(0.5, 1.5));
    // Lookup by name must give the very same element as lookup by index, not a copy, since callers
    // edit through the pointer.
    EXPECT_EQ(mesh->GetElementUV("lightmap"), mesh->GetElementUV(1));
    // One past the last element gives null, so callers can probe without knowing the count.
    EXPECT_EQ(mesh->GetElementUV(5), nullptr);
}

TEST_F(FbxSceneTest, UnchangedScenesWriteBackByteForByte)
{
    for (const fixture::Encoding& e : kEncodings) {
        SCOPED_TRACE(e.name);
        const Bytes bytes = fixture::encodedTransformScene(e);
        FbxScene* scene = load(bytes);
        ASSERT_NE(scene, nullptr) << error;
        // Reading every element (as the import does) changes nothing.
        for (FbxMesh* mesh : {findNode(scene->GetRootNode(), "Child")->GetMesh()})
            for (int i = 0; i < mesh->GetElementUVCount(); ++i)
                mesh->GetElementUV(i)->GetDirectArray().GetAt(0);
        // The comparison covers the whole file, so the format version, the array encoding and the
        // number formatting all have to survive the load. The writer has to match the source:
        // ASCII input is saved as ASCII, the others as binary.
        EXPECT_EQ(save(scene, e.arrays == 2 ? 1 : 0), bytes) << error;
    }
}

// The transform scene with the header's scene info, a texture and its embedded image, whose names are in
// the binary "Name\0\1Class" form.
fbx::Document sceneWithTextures()
{
    using fbx::Node;
    using fbx::Property;
    // The separator contains a zero byte, so the parts are joined as std::string, which carries
    // its length, and not as a C string that would end there.
    const auto named = [](const std::string& name, const std::string& cls) {
        return Property::string(name + std::string(fbx::kNameClassSeparator) + cls);
    };
    fbx::Document doc = fixture::transformScene(7500, fixture::mixedPolygons()).build();
    Node info("SceneInfo", {named("GlobalInfo", "SceneInfo"), Property::string("UserData")});
    info.addChild(Node("Type", {Property::string("UserData")}));
    doc.node("FBXHeaderExtension")->addChild(std::move(info));
    // The texture and video are not connected to anything; they are here for the content that a
    // change of format must carry over: class names with the separator, backslashes, raw bytes and
    // a byte array.
    Node texture("Texture", {Property::int64(9001), named("Bricks", "Texture"), Property::string("")});
    texture.addChild(Node("TextureName", {named("Bricks", "Texture")}));
    texture.addChild(Node("Media", {named("BricksImage", "Video")}));
    texture.addChild(Node("FileName", {Property::string("D:\\maps\\bricks.png")}));
    Node video("Video", {Property::int64(9002), named("BricksImage", "Video"), Property::string("Clip")});
    // The explicit length of 16 is needed because the data has zero bytes in it: built from the
    // bare literal, the string would stop after the first 8.
    video.addChild(Node("Content", {Property::raw(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16))}));
    video.addChild(Node("ImageData", {Property::byteArray({0, 1, 127, 128, 255})}));
    doc.node("Objects")->addChild(std::move(texture));
    // The video goes in last, and the test of a failing ASCII export reaches it as the last child
    // of Objects.
    doc.node("Objects")->addChild(std::move(video));
    return doc;
}

TEST_F(FbxSceneTest, BinarySceneExportsAsAsciiAndBackUnchanged)
{
    const Bytes binary = fbx::writeBinary(sceneWithTextures());
    FbxScene* fromBinary = load(binary);
    ASSERT_NE(fromBinary, nullptr) << error;
    const Bytes ascii = save(fromBinary, FbxIOPluginRegistry::kFbxAsciiWriter);
    ASSERT_FALSE(ascii.empty()) << error;
    // The binary names and the image contain zero bytes, so finding none here shows that they were
    // turned into text and not copied as they are.
    EXPECT_EQ(std::find(ascii.begin(), ascii.end(), 0), ascii.end());
    FbxScene* fromAscii = load(ascii);
    ASSERT_NE(fromAscii, nullptr) << error;
    // Comparing with the first binary file makes this a check of the whole round trip: anything
    // the ASCII form lost or altered would show up as a differing byte.
    EXPECT_EQ(save(fromAscii, FbxIOPluginRegistry::kFbxBinaryWriter), binary);
}

TEST_F(FbxSceneTest, AsciiExportOfANonTextStringFailsWithTheReason)
{
    fbx::Document doc = sceneWithTextures();
    // Three bytes, given by length so that the zero in the middle is kept. Unlike the name
    // separator, which has an ASCII form, a zero byte in an ordinary string makes the export fail.
    doc.node("Objects")->children.back().addChild(fbx::Node("RelativeFilename", {fbx::Property::string(std::string("a\0b", 3))}));
    FbxScene* scene = load(fbx::writeBinary(doc));
    ASSERT_NE(scene, nullptr) << error;
    EXPECT_TRUE(save(scene, FbxIOPluginRegistry::kFbxAsciiWriter).empty());
    EXPECT_NE(error.find("The scene cannot be written as ASCII FBX: property 0 of record 'RelativeFilename' holds the byte 0x00"),
        std::string::npos) << error;
    // Saving the same scene again also shows that the failed export left it usable.
    EXPECT_FALSE(save(scene, FbxIOPluginRegistry::kFbxBinaryWriter).empty()) << error; // binary carries any bytes
}

TEST_F(FbxSceneTest, WritingTheSameUVsAgainKeepsTheFileBytes)
{
    const Bytes bytes = fixture::encodedTransformScene(kEncodings[0]);
    FbxScene* scene = load(bytes);
    ASSERT_NE(scene, nullptr) << error;
    FbxGeometryElementUV* uv = findNode(scene->GetRootNode(), "Child")->GetMesh()->GetElementUV(0);
    uv->SetName("main");
    // Name and value are set to what they already are. Such a write must not count as a change
    // that alters the output, or merely opening and applying would modify files.
    uv->GetDirectArray().SetAt(0, uv->GetDirectArray().GetAt(0));
    EXPECT_EQ(save(scene, 0), bytes);
}

TEST_F(FbxSceneTest, ExportRewritesOnlyTheUVRecordsAndAssimpReadsThem)
{
    const fbx::Document original = fixture::transformScene(7500, fixture::mixedPolygons()).build();
    FbxScene* scene = load(fbx::writeBinary(original));
    ASSERT_NE(scene, nullptr) << error;
    FbxMesh* mesh = findNode(scene->GetRootNode(), "Child")->GetMesh();
    // Channel 0 gets new UVs by index; channel 1 is dropped; a new named channel joins.
    FbxGeometryElementUV* main = mesh->GetElementUV(0);
    main->SetName("packed");
    // Entry i gets u = 0.1 * i, so a u value read back later tells which entry a corner used.
    for (int i = 0; i < main->GetDirectArray().GetCount(); ++i)
        main->GetDirectArray().SetAt(i, FbxVector2(0.1 * i, 0.05 * i));
    // `main` is still used after this, so removing one element must not invalidate pointers to the
    // others. The new set created next takes the freed second place.
    mesh->RemoveElementUV(mesh->GetElementUV(1));
    FbxGeometryElementUV* extra = mesh->CreateElementUV("extra");
    for (int i = 0; i < mesh->GetPolygonVertexCount(); ++i) {
        extra->GetDirectArray().Add(FbxVector2(i, -i));
        // The index runs backwards, so corner c uses entry corners - 1 - c; with 12 corners,
        // corner 0 reads u = 11. A writer or reader that ignored the index would give 0 there.
        extra->GetIndexArray().Add(mesh->GetPolygonVertexCount() - 1 - i);
    }
    const Bytes written = save(scene, 0);
    ASSERT_FALSE(written.empty()) << error;

    fbx::Document after;
    ASSERT_TRUE(fbx::readDocument(written, after, error)) << error;
    ASSERT_EQ(after.nodes.size(), original.nodes.size());
    for (std::size_t i = 0; i < original.nodes.size(); ++i) {
        if (original.nodes[i].name == "Objects")
            continue;
        EXPECT_EQ(after.nodes[i], original.nodes[i]) << original.nodes[i].name;
    }
    const auto& before = original.node("Objects")->children;
    const auto& now = after.node("Objects")->children;
    ASSERT_EQ(now.size(), before.size());
    // Starts at 1 because the geometry is object 0, the one record that is allowed to differ; it
    // is compared separately below.
    for (std::size_t i = 1; i < before.size(); ++i)
        EXPECT_EQ(now[i], before[i]); // every record but the geometry
    // Leaves out the UV elements and also the Layer records, which list the UV elements and so
    // have to change along with them. Everything else in the geometry must stay equal and in the
    // same order.
    auto withoutUV = [](const fbx::Node& g) {
        std::vector<fbx::Node> kids;
        for (const fbx::Node& c : g.children)
            if (c.name != "LayerElementUV" && c.name != "Layer")
                kids.push_back(c);
        return kids;
    };
    EXPECT_EQ(withoutUV(now[0]), withoutUV(before[0]));
    // "packed" and "extra" remain; the record of the removed set has to be gone from the file, not
    // just unlinked.
    EXPECT_EQ(now[0].childrenNamed("LayerElementUV").size(), 2u);

    reference::AssimpScene assimp(written);
    ASSERT_TRUE(assimp.ok()) << assimp.error();
    const auto child = assimp.meshesOf("Child");
    ASSERT_EQ(child.size(), 1u);
    EXPECT_EQ(child[0].uvNames, (std::vector<std::string>{"packed", "extra"}));
    const int corners = mesh->GetPolygonVertexCount();
    for (int c = 0; c < corners; ++c) {
        const int idx = main->GetIndexArray().GetAt(c);
        EXPECT_NEAR(child[0].corners[static_cast<std::size_t>(c)].uvs[0][0], 0.1 * idx, 1e-6);
        EXPECT_NEAR(child[0].corners[static_cast<std::size_t>(c)].uvs[1][0], corners - 1 - c, 1e-6);
    }
}

TEST_F(FbxSceneTest, AnInstanceGetsItsOwnMeshForUVsOfItsOwn)
{
    const fbx::Document original = fixture::transformScene(7400, fixture::mixedPolygons()).build();
    FbxScene* scene = load(fbx::writeBinary(original));
    ASSERT_NE(scene, nullptr) << error;
    FbxNode* child = findNode(scene->GetRootNode(), "Child");
    FbxNode* other = findNode(scene->GetRootNode(), "Other");
    FbxMesh* shared = child->GetMesh();
    // Gives the node a mesh of its own when others use the same one, and re-points only that node.
    // The checks below confirm that "Child" keeps the shared mesh and that the copy has the same
    // geometry.
    FbxMesh* own = scene->detachSharedMesh(other, error);
    ASSERT_NE(own, nullptr) << error;
    EXPECT_NE(own, shared);
    EXPECT_EQ(child->GetMesh(), shared);
    EXPECT_EQ(own->GetPolygonCount(), shared->GetPolygonCount());
    EXPECT_EQ(own->GetControlPointAt(3), shared->GetControlPointAt(3));
    // The other's UVs move; the child's stay.
    auto& direct = own->GetElementUV(0)->GetDirectArray();
    for (int i = 0; i < direct.GetCount(); ++i)
        direct.SetAt(i, FbxVector2(5.0 + i, 5.0));
    const Bytes written = save(scene, 0);
    ASSERT_FALSE(written.empty()) << error;
    reference::AssimpScene assimp(written);
    ASSERT_TRUE(assimp.ok()) << assimp.error();
    const auto childMesh = assimp.meshesOf("Child"), otherMesh = assimp.meshesOf("Other");
    ASSERT_EQ(childMesh.size(), 1u);
    ASSERT_EQ(otherMesh.size(), 1u);
    // Corner 1 uses UV entry 1 in both meshes. The child still reads the old u of 1, while the
    // detached copy reads the new 5 + 1 = 6.
    EXPECT_NEAR(childMesh[0].corners[1].uvs[0][0], 1.0, 1e-6);
    EXPECT_NEAR(otherMesh[0].corners[1].uvs[0][0], 6.0, 1e-6);
    // One new geometry record and one re-pointed connection; the rest of the file as it was.
    fbx::Document after;
    ASSERT_TRUE(fbx::readDocument(written, after, error)) << error;
    EXPECT_EQ(after.node("Objects")->children.size(), original.node("Objects")->children.size() + 1);
    for (std::size_t i = 0; i < original.nodes.size(); ++i) {
        if (original.nodes[i].name != "Objects" && original.nodes[i].name != "Connections") {
            EXPECT_EQ(after.nodes[i], original.nodes[i]) << original.nodes[i].name;
        }
    }
    const auto& linksBefore = original.node("Connections")->children;
    const auto& linksAfter = after.node("Connections")->children;
    ASSERT_EQ(linksAfter.size(), linksBefore.size());
    // Counts the positions at which the two lists differ: each pair gives 0 when equal and 1 when
    // not, and the sum starts at 0. The sizes are asserted equal first because inner_product is
    // given no end for the second list.
    EXPECT_EQ(std::inner_product(linksBefore.begin(), linksBefore.end(), linksAfter.begin(), 0, std::plus<>(),
                  [](const fbx::Node& a, const fbx::Node& b) { return a == b ? 0 : 1; }),
        1);
    // A mesh used once is already its own.
    EXPECT_EQ(scene->detachSharedMesh(other, error), own);
}

TEST_F(FbxSceneTest, InstancesThatCannotBeSplitSayWhy)
{
    struct Case {
        const char* name;
        std::int64_t objectId;
        // When false, the record stays unconnected, so only its id matters to the case.
        bool onSharedMesh;
        const char* reason;
    } cases[] = {
        {"a skin on the shared mesh (the builder's first id)", 777, true, "has deformers"},
        // The copy would need the id after the largest one.
        {"the largest possible object id taken", std::numeric_limits<std::int64_t>::max(), false, "no free id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::Builder b = fixture::transformScene(7400, fixture::mixedPolygons());
        // The name is 4 + 2 + 8 = 14 bytes, given by length because of the zero byte after "Skin".
        b.addRawObject(fbx::Node("Deformer", {fbx::Property::int64(c.objectId),
                                                 fbx::Property::string(std::string("Skin\0\1Deformer", 14)), fbx::Property::string("Skin")}));
        // 1000 is the first id the builder hands out, which the shared mesh of `transformScene`
        // has. If that scene added something else first, this would attach the skin to the wrong
        // object.
        if (c.onSharedMesh)
            b.connect(c.objectId, 1000);
        FbxScene* scene = load(fbx::writeBinary(b.build()));
        ASSERT_NE(scene, nullptr) << error;
        FbxNode* other = findNode(scene->GetRootNode(), "Other");
        FbxMesh* shared = other->GetMesh();
        EXPECT_EQ(scene->detachSharedMesh(other, error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // A refused split must leave the node as it was, still on the shared mesh.
        EXPECT_EQ(other->GetMesh(), shared);
    }
}

TEST_F(FbxSceneTest, InconsistentMeshesFailTheImportWithAReason)
{
    fixture::MeshRecipe m;
    m.name = "Broken";
    m.points = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // Three points allow indices 0 to 2, so 7 is out of range. It is also the polygon's last
    // corner, which FBX stores as its bitwise complement, -8; the message has to name the decoded
    // 7.
    m.polygons = {{0, 1, 7}};
    fixture::Builder b;
    b.addModel("Broken", 0, b.addMesh(m));
    fbx::Document doc = b.build();
    EXPECT_EQ(load(fbx::writeBinary(doc)), nullptr);
    EXPECT_NE(error.find("mesh 'Broken' has a polygon corner on point 7 but only 3 points"), std::string::npos) << error;
    // The most negative 64-bit end marker stands for the largest index, without overflowing on the way.
    doc.node("Objects")->children[0].child("PolygonVertexIndex")->properties[0] =
        fbx::Property::int64Array({0, 1, std::numeric_limits<std::int64_t>::min()});
    EXPECT_EQ(load(fbx::writeBinary(doc)), nullptr);
    EXPECT_NE(error.find("on point 9223372036854775807"), std::string::npos) << error;
}

TEST_F(FbxSceneTest, ConnectionLoopsAndStrangersDoNotBreakTheTree)
{
    fixture::Builder b;
    const auto a = b.addModel("A", 0, 0);
    const auto c = b.addModel("B", a, 0);
    b.connect(a, c);      // A under its own child: ignored, A already has a parent
    b.connect(c, c);      // itself
    b.connect(c, 999999); // an id that does not exist
    b.connect(424242, a); // likewise
    // Two nodes away from the root, each connected under the other, and one more under them.
    const auto x = b.addModel("X", 555, 0);
    const auto y = b.addModel("Y", x, 0);
    b.connect(x, y);
    b.addModel("Z", y, 0);
    FbxScene* scene = load(fbx::writeBinary(b.build()));
    ASSERT_NE(scene, nullptr) << error;
    // The recursive count covers A and B only; X, Y and Z are in the scene's node list but not
    // below the root.
    EXPECT_EQ(scene->GetRootNode()->GetChildCount(true), 2);
    // Every node's way up ends, so its transform can be evaluated.
    const std::size_t count = scene->nodes().size();
    for (const auto& node : scene->nodes()) {
        SCOPED_TRACE(node->GetName());
        std::size_t steps = 0;
        // The bound makes this loop end even on a cycle, where it leaves `steps` at count + 1. The
        // assertion then stops the test before the transform is evaluated, which could otherwise
        // follow the parents without end.
        for (const FbxNode* n = node.get(); n && steps <= count; n = n->GetParent())
            ++steps;
        ASSERT_LE(steps, count);
        node->EvaluateGlobalTransform();
    }
    // The first link (Y under X) stands; the one that would close the loop does not.
    const auto xNode = std::find_if(scene->nodes().begin(), scene->nodes().end(),
        [](const auto& n) { return std::string(n->GetName()) == "X"; });
    ASSERT_NE(xNode, scene->nodes().end());
    EXPECT_EQ((*xNode)->GetParent(), nullptr);
    EXPECT_NE(findNode(xNode->get(), "Z"), nullptr);
}

TEST_F(FbxSceneTest, CloneCarriesTheChangesAndStaysIndependent)
{
    FbxScene* scene = load(fbx::writeBinary(fixture::transformScene(7400, fixture::mixedPolygons()).build()));
    ASSERT_NE(scene, nullptr) << error;
    FbxGeometryElementUV* uv = findNode(scene->GetRootNode(), "Child")->GetMesh()->GetElementUV(0);
    // Renamed before cloning and not saved, so the copy can only have the name if the clone takes
    // in pending changes and not just the file's original records.
    uv->SetName("renamed");
    FbxScene* copy = FbxCast<FbxScene>(scene->Clone(FbxObject::eDeepClone, scene));
    ASSERT_NE(copy, nullptr);
    FbxMesh* copied = findNode(copy->GetRootNode(), "Child")->GetMesh();
    EXPECT_STREQ(copied->GetElementUV(0)->GetName(), "renamed");
    // A pivot that only moves by 1 along X. Applying it changes the points themselves, so point 0
    // goes from x = 0 to x = 1 in the copy while the source scene keeps 0.
    copied->SetPivot(FbxAMatrix(FbxVector4(1, 0, 0), FbxVector4(0, 0, 0), FbxVector4(1, 1, 1)));
    copied->ApplyPivot();
    EXPECT_DOUBLE_EQ(copied->GetControlPointAt(0)[0], 1.0);
    EXPECT_DOUBLE_EQ(findNode(scene->GetRootNode(), "Child")->GetMesh()->GetControlPointAt(0)[0], 0.0);
    EXPECT_NE(copied->GetUniqueID(), findNode(scene->GetRootNode(), "Child")->GetMesh()->GetUniqueID());
}

TEST_F(FbxSceneTest, BakedPivotNormalsGoToTheNormalElementTheReaderTook)
{
    // Two normal records, the one that layer 0 names (typed index 0) second in the file: the reader takes it,
    // so the rotated normals must be written into it, not into the first record in file order.
    fixture::Builder b;
    b.addModel("Plane", 0, b.addMesh(fixture::quadPlane("Plane")));
    fbx::Document doc = b.build();
    auto& geoKids = doc.node("Objects")->children[0].children;
    const auto first = std::find_if(geoKids.begin(), geoKids.end(), [](const fbx::Node& n) { return n.name == "LayerElementNormal"; });
    ASSERT_NE(first, geoKids.end());
    // Copied before the insertion, which may move the list's storage and leave `first` dangling.
    fbx::Node unused = *first;
    // Typed index 1 is not named by the layer, so the reader has to pass over this record although
    // it now comes first.
    unused.properties.assign(1, fbx::Property::int32(1));
    geoKids.insert(first, std::move(unused));

    FbxScene* scene = load(fbx::writeBinary(doc));
    ASSERT_NE(scene, nullptr) << error;
    FbxMesh* mesh = findNode(scene->GetRootNode(), "Plane")->GetMesh();
    // A quarter turn about x takes the plane's +z normals to -y.
    mesh->SetPivot(FbxAMatrix(FbxVector4(0, 0, 0), FbxVector4(90, 0, 0), FbxVector4(1, 1, 1)));
    mesh->ApplyPivot();
    const Bytes written = save(scene, 0);
    ASSERT_FALSE(written.empty()) << error;

    // Checked on a fresh load, because the file has to be right and not just the mesh in memory.
    // Had the turned normals gone into the other record, this read would still find the old +z
    // ones.
    FbxScene* reread = load(written);
    ASSERT_NE(reread, nullptr) << error;
    const FbxGeometryElementNormal* normals = findNode(reread->GetRootNode(), "Plane")->GetMesh()->normalElement();
    ASSERT_NE(normals, nullptr);
    // Without this, an empty list would let the loop below pass with nothing checked.
    ASSERT_GT(normals->GetDirectArray().values().size(), 0u);
    for (const FbxVector4& n : normals->GetDirectArray().values()) {
        EXPECT_NEAR(n[1], -1.0, 1e-9);
        EXPECT_NEAR(n[2], 0.0, 1e-9);
    }
}

TEST_F(FbxSceneTest, OnlyTheFbxReaderAndWritersAreAvailable)
{
    const FbxIOPluginRegistry* registry = manager->GetIOPluginRegistry();
    int id = -2;
    // The upper-case extension must match as well. The id starts at -2 so that the 0 checked next
    // can only have come from this call.
    EXPECT_TRUE(registry->DetectReaderFileFormat("/models/Robot.FBX", id));
    EXPECT_EQ(id, 0);
    EXPECT_STREQ(registry->GetReaderFormatExtension(id), "fbx");
    EXPECT_FALSE(registry->DetectReaderFileFormat("/models/robot.dae", id));
    // Here ".fbx" belongs to a directory and the file has no extension, so only the last path
    // component may decide.
    EXPECT_FALSE(registry->DetectReaderFileFormat("/models.fbx/robot", id));
    FbxExporter* exporter = FbxExporter::Create(manager, "");
    MemoryStream stream;
    // An unknown writer is refused at Initialize, before anything is exported, and the message
    // lists the ids that do exist.
    EXPECT_FALSE(exporter->Initialize(&stream, nullptr, 7));
    EXPECT_STREQ(exporter->GetStatus().GetErrorString(), "Writer 7 is not available (0 binary FBX and 1 ASCII FBX are)");
    FbxImporter* importer = FbxImporter::Create(manager, "");
    EXPECT_FALSE(importer->Initialize("/nonexistent/file.fbx"));
    EXPECT_NE(std::string(importer->GetStatus().GetErrorString()).find("file not found"), std::string::npos);
}

TEST(FbxMatrix, ProductsInversesAndEulerOrders)
{
    // Uneven scale together with rotation and translation, so a shortcut that inverts by
    // transposing the rotation part would not give the identity.
    const FbxAMatrix m(FbxVector4(1, 2, 3), FbxVector4(10, 20, 30), FbxVector4(2, 3, 4));
    const FbxAMatrix id = m * m.Inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(id.Get(r, c), r == c ? 1.0 : 0.0, 1e-12);
    // XYZ turns about X first: (0, 1, 0) by 90 about X is (0, 0, 1), then 90 about Z leaves it.
    const FbxVector4 p = FbxAMatrix::euler(FbxVector4(90, 0, 90)).MultT(FbxVector4(0, 1, 0));
    EXPECT_NEAR(p[2], 1.0, 1e-12);
    // ZYX turns about Z first: (0, 1, 0) goes to (-1, 0, 0), which X leaves.
    const FbxVector4 q = FbxAMatrix::euler(FbxVector4(90, 0, 90), EFbxRotationOrder::eEulerZYX).MultT(FbxVector4(0, 1, 0));
    EXPECT_NEAR(q[0], -1.0, 1e-12);
    // A singular matrix inverts to the identity instead of NaN.
    const FbxAMatrix flat(FbxVector4(0, 0, 0), FbxVector4(0, 0, 0), FbxVector4(0, 1, 1));
    // The X scale of 0 makes the determinant 0, and the result is compared exactly, with no
    // tolerance.
    EXPECT_TRUE(flat.Inverse() == FbxAMatrix());
}

} // namespace
