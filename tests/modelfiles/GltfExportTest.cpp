// glTF and GLB export after packing into a second UV channel: every corner of the written file carries
// both channels as they were packed, read back by Assimp and by tinygltf (glTF counts v from the top, so
// the only difference allowed is the rounding of that flip in single precision).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <tiny_gltf.h>

#include <FbxDocumentIO.h>
#include <FbxFixture.h>
#include <FileIO.h>
#include <SceneStorage.h>
#include <Signaling.h>

#include "ModelFixtures.h"

namespace {

using namespace modelfixture;

// Position (world, without the root's transform) and the UVs of channels 0 and 1 at one corner.
using Corner = std::array<double, 7>;

constexpr double kPositionTolerance = 1e-6;
constexpr double kUVTolerance = 1e-7;

bool sameCorner(const Corner& a, const Corner& b)
{
    for (std::size_t i = 0; i < 7; ++i)
        if (std::abs(a[i] - b[i]) > (i < 3 ? kPositionTolerance : kUVTolerance))
            return false;
    return true;
}

// Every expected corner is in the file, and every vertex of the file is an expected corner.
void expectSameCorners(const std::vector<Corner>& expected, const std::vector<Corner>& written)
{
    for (const Corner& e : expected)
        EXPECT_TRUE(std::any_of(written.begin(), written.end(), [&](const Corner& w) { return sameCorner(e, w); }))
            << "missing corner at " << e[0] << " " << e[1] << " " << e[2] << " uv " << e[3] << " " << e[4] << " / "
            << e[5] << " " << e[6];
    for (const Corner& w : written)
        EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [&](const Corner& e) { return sameCorner(e, w); }))
            << "unexpected vertex at " << w[0] << " " << w[1] << " " << w[2] << " uv " << w[3] << " " << w[4] << " / "
            << w[5] << " " << w[6];
}

// A grid of quads whose channel 1 is cut into islands at every other row, as packing a light map does:
// corners that share a position and channel 0 UV differ in channel 1.
fbx::Document gridDocument()
{
    fixture::MeshRecipe mesh;
    mesh.name = "GridMesh";
    constexpr int n = 4;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x)
            mesh.points.insert(mesh.points.end(), {double(x), double(y), 0.0});
    fixture::UVSet base{"map1", "ByPolygonVertex", "IndexToDirect", {}, {}};
    fixture::UVSet light{"lightmap", "ByPolygonVertex", "Direct", {}, {}};
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x)
            base.uv.insert(base.uv.end(), {x / double(n), y / double(n)});
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int p = y * (n + 1) + x;
            mesh.polygons.push_back({p, p + 1, p + n + 2, p + n + 1});
            for (int q : {p, p + 1, p + n + 2, p + n + 1})
                base.index.push_back(q);
            // Each quad its own island of channel 1, spread out so that no two share a UV.
            const double u0 = 0.01 + 0.24 * x + (y % 2) * 0.003, v0 = 0.02 + 0.24 * y;
            light.uv.insert(light.uv.end(), {u0, v0, u0 + 0.2, v0, u0 + 0.2, v0 + 0.2, u0, v0 + 0.2});
        }
    mesh.uvs = {base, light};
    fixture::Builder builder(7400);
    builder.addModel("Grid", 0, builder.addMesh(mesh), {fixture::vectorProperty("Lcl Translation", 1, 2, 3, "Lcl Translation")});
    return builder.build();
}

std::vector<Corner> storedCorners(const uuids::uuid& id)
{
    const MeshDataStorage& object = SceneStorage::get().getMeshStorage(id, 0);
    std::vector<Corner> corners;
    for (std::size_t k = 0; k < object.polygonVertexIndices.size(); ++k) {
        const glm::vec3& p = object.positions[object.polygonVertexIndices[k]];
        Corner c{p.x, p.y, p.z, 0, 0, 0, 0};
        for (std::size_t ch = 0; ch < 2; ++ch) {
            const UVChannelStorage& uv = object.uvChannels[ch];
            c[3 + 2 * ch] = uv.currentUVs[uv.currentIndices[k] * 3];
            c[4 + 2 * ch] = uv.currentUVs[uv.currentIndices[k] * 3 + 1];
        }
        corners.push_back(c);
    }
    return corners;
}

void assimpCorners(const aiScene& scene, const aiNode& node, const aiMatrix4x4& parent, std::vector<Corner>& out)
{
    const aiMatrix4x4 world = &node == scene.mRootNode ? aiMatrix4x4() : parent * node.mTransformation;
    for (unsigned m = 0; m < node.mNumMeshes; ++m) {
        const aiMesh& mesh = *scene.mMeshes[node.mMeshes[m]];
        ASSERT_TRUE(mesh.HasTextureCoords(0) && mesh.HasTextureCoords(1));
        for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
            const aiVector3D p = world * mesh.mVertices[v];
            out.push_back({p.x, p.y, p.z, mesh.mTextureCoords[0][v].x, mesh.mTextureCoords[0][v].y,
                           mesh.mTextureCoords[1][v].x, mesh.mTextureCoords[1][v].y});
        }
    }
    for (unsigned c = 0; c < node.mNumChildren; ++c)
        assimpCorners(scene, *node.mChildren[c], world, out);
}

// The floats of one accessor, tightly packed as our writer leaves them.
std::vector<float> floatsOf(const tinygltf::Model& model, int accessorIndex)
{
    const tinygltf::Accessor& accessor = model.accessors.at(static_cast<std::size_t>(accessorIndex));
    const tinygltf::BufferView& view = model.bufferViews.at(static_cast<std::size_t>(accessor.bufferView));
    const std::vector<unsigned char>& data = model.buffers.at(static_cast<std::size_t>(view.buffer)).data;
    const std::size_t count = accessor.count * static_cast<std::size_t>(tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type)));
    std::vector<float> values(count);
    EXPECT_EQ(accessor.componentType, TINYGLTF_COMPONENT_TYPE_FLOAT);
    EXPECT_LE(view.byteOffset + accessor.byteOffset + count * 4, data.size());
    std::memcpy(values.data(), data.data() + view.byteOffset + accessor.byteOffset, count * 4);
    return values;
}

// Vertices of every node under the scene's root, with the nodes' matrices (column-major) applied.
void tinygltfCorners(const tinygltf::Model& model, int nodeIndex, const std::array<double, 16>& parent, bool root,
                     std::vector<Corner>& out)
{
    const tinygltf::Node& node = model.nodes.at(static_cast<std::size_t>(nodeIndex));
    std::array<double, 16> world = parent;
    if (!root && node.matrix.size() == 16) {
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                double sum = 0;
                for (int k = 0; k < 4; ++k)
                    sum += parent[k * 4 + r] * node.matrix[static_cast<std::size_t>(c * 4 + k)];
                world[c * 4 + r] = sum;
            }
    }
    if (node.mesh >= 0) {
        for (const tinygltf::Primitive& primitive : model.meshes.at(static_cast<std::size_t>(node.mesh)).primitives) {
            const std::vector<float> positions = floatsOf(model, primitive.attributes.at("POSITION"));
            const std::vector<float> uv0 = floatsOf(model, primitive.attributes.at("TEXCOORD_0"));
            const std::vector<float> uv1 = floatsOf(model, primitive.attributes.at("TEXCOORD_1"));
            for (std::size_t v = 0; v < positions.size() / 3; ++v) {
                Corner c{};
                for (int r = 0; r < 3; ++r)
                    c[static_cast<std::size_t>(r)] = world[12 + r] + world[r] * positions[3 * v] +
                                                     world[4 + r] * positions[3 * v + 1] + world[8 + r] * positions[3 * v + 2];
                c[3] = uv0[2 * v];
                c[4] = 1.0 - double(uv0[2 * v + 1]);
                c[5] = uv1[2 * v];
                c[6] = 1.0 - double(uv1[2 * v + 1]);
                out.push_back(c);
            }
        }
    }
    for (int child : node.children)
        tinygltfCorners(model, child, world, false, out);
}

TEST(GltfExport, BothUVChannelsComeBackAsPacked)
{
    TempDir dir;
    std::string error;
    const std::string source = dir.file("grid.fbx").string();
    ASSERT_TRUE(fbx::writeFileBytes(source, fbx::writeDocument(gridDocument(), fbx::FileFormat::Binary), error)) << error;
    FileIO::get();
    const uuids::uuid id = uuids::uuid_system_generator()();
    ASSERT_TRUE(SceneStorage::get().load(id, source, error)) << error;
    // The packed light map: channel 1 moved and scaled, as a pack writes it.
    UVChannelStorage& light = SceneStorage::get().getMeshStorage(id, 0).uvChannels[1];
    for (std::size_t i = 0; i + 2 < light.currentUVs.size(); i += 3) {
        light.currentUVs[i] = light.currentUVs[i] * 0.9f + 0.05f;
        light.currentUVs[i + 1] = light.currentUVs[i + 1] * 0.7f + 0.013f;
    }
    light.modified = true;
    const std::vector<Corner> expected = storedCorners(id);

    for (const auto& [fileName, assimpId] : {std::pair{"out.glb", "glb2"}, std::pair{"out.gltf", "gltf2"}}) {
        SCOPED_TRACE(fileName);
        const std::string target = dir.file(fileName).string();
        ASSERT_TRUE(SceneStorage::get().save(id, target, -1, assimpId, error)) << error;

        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(target, 0);
        ASSERT_NE(scene, nullptr) << importer.GetErrorString();
        std::vector<Corner> byAssimp;
        assimpCorners(*scene, *scene->mRootNode, aiMatrix4x4(), byAssimp);
        expectSameCorners(expected, byAssimp);

        tinygltf::TinyGLTF loader;
        tinygltf::Model model;
        std::string warning;
        const bool loaded = std::string(fileName).ends_with(".glb")
                                ? loader.LoadBinaryFromFile(&model, &error, &warning, target)
                                : loader.LoadASCIIFromFile(&model, &error, &warning, target);
        ASSERT_TRUE(loaded) << error;
        ASSERT_EQ(model.scenes.size(), 1u);
        std::vector<Corner> byTinygltf;
        std::array<double, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        for (int root : model.scenes[0].nodes)
            tinygltfCorners(model, root, identity, true, byTinygltf);
        expectSameCorners(expected, byTinygltf);
        // Names and materials as before: the node, and corners joined only where everything is equal.
        EXPECT_TRUE(std::any_of(model.nodes.begin(), model.nodes.end(), [](const tinygltf::Node& n) { return n.name == "Grid"; }));
        EXPECT_EQ(byTinygltf.size(), 64u) << "16 quads of 4 corners each, no two alike in channel 1";
    }
    SceneStorage::get().discardScene(id);
}

// Quads named "Quad00", "Quad01", ... one UV set each, side by side.
fbx::Document quadsDocument(int count)
{
    fixture::Builder builder(7400);
    for (int i = 0; i < count; ++i) {
        fixture::MeshRecipe mesh;
        mesh.name = "QuadMesh" + std::to_string(i);
        mesh.points = {2.0 * i, 0, 0, 2.0 * i + 1, 0, 0, 2.0 * i + 1, 1, 0, 2.0 * i, 1, 0};
        mesh.polygons = {{0, 1, 2, 3}};
        mesh.uvs.push_back({"map1", "ByPolygonVertex", "IndexToDirect", {0.1, 0.1, 0.9, 0.1, 0.9, 0.9, 0.1, 0.9}, {0, 1, 2, 3}});
        char name[16];
        std::snprintf(name, sizeof name, "Quad%02d", i);
        builder.addModel(name, 0, builder.addMesh(mesh));
    }
    return builder.build();
}

// Gives the object data in exactly the listed channels; channel c's u lies within [c / 8, (c + 1) / 8), so
// a written UV set tells which channel it came from.
void fillChannels(MeshDataStorage& object, const std::vector<std::size_t>& channels)
{
    const UVChannelStorage& loaded = object.uvChannels[0];
    const std::vector<float> base = loaded.currentUVs;
    const std::vector<std::uint32_t> indices = loaded.currentIndices;
    for (std::size_t c = 0; c < object.uvChannels.size(); ++c) {
        UVChannelStorage& channel = object.uvChannels[c];
        channel.hasData = std::find(channels.begin(), channels.end(), c) != channels.end();
        channel.modified = true;
        channel.name = channel.hasData ? "uv" + std::to_string(c) : "";
        channel.currentUVs.clear();
        channel.currentIndices.clear();
        if (!channel.hasData)
            continue;
        channel.currentUVs = base;
        for (std::size_t i = 0; i < base.size(); i += 3)
            channel.currentUVs[i] = (static_cast<float>(c) + base[i]) / 8.0f;
        channel.currentIndices = indices;
    }
}

// The channel each TEXCOORD_n of a node's mesh came from, by node name.
std::map<std::string, std::map<int, int>> writtenChannels(const tinygltf::Model& model)
{
    std::map<std::string, std::map<int, int>> written;
    for (const tinygltf::Node& node : model.nodes) {
        if (node.mesh < 0)
            continue;
        for (const auto& [attribute, accessor] : model.meshes.at(static_cast<std::size_t>(node.mesh)).primitives.at(0).attributes) {
            if (attribute.rfind("TEXCOORD_", 0) != 0)
                continue;
            const std::vector<float> uvs = floatsOf(model, accessor);
            if (!uvs.empty())
                written[node.name][std::stoi(attribute.substr(9))] = static_cast<int>(std::floor(uvs[0] * 8.0f));
        }
    }
    return written;
}

// The same from Assimp's reading of the file: the channel of each UV set, by node name.
void writtenChannels(const aiScene& scene, const aiNode& node, std::map<std::string, std::map<int, int>>& written)
{
    for (unsigned m = 0; m < node.mNumMeshes; ++m) {
        const aiMesh& mesh = *scene.mMeshes[node.mMeshes[m]];
        for (unsigned s = 0; s < mesh.GetNumUVChannels(); ++s)
            if (mesh.mNumVertices > 0)
                written[node.mName.C_Str()][static_cast<int>(s)] = static_cast<int>(std::floor(mesh.mTextureCoords[s][0].x * 8.0f));
    }
    for (unsigned c = 0; c < node.mNumChildren; ++c)
        writtenChannels(scene, *node.mChildren[c], written);
}

struct GapCase {
    const char* name;
    std::vector<std::vector<std::size_t>> channels; // per object; the last entry holds for the rest
    int objects;
    std::vector<std::string> said; // parts of the message ("%" the format's name, "$" its word for a UV set); none: no message
};

std::string inTermsOf(const std::string& said, const std::string& formatName, const std::string& setPrefix)
{
    std::string text;
    for (char c : said)
        text += c == '%' ? formatName : c == '$' ? setPrefix : std::string(1, c);
    return text;
}

// Channels after an empty one go out under the next free index, as glTF (and Collada) number UV sets
// without gaps. The export says which channel got which index, for each group of objects alike, and
// the file shows just that.
TEST(GltfExport, ChannelsAfterAGapAreNamedWithTheIndexTheyGot)
{
    const std::vector<GapCase> cases = {
        {"no gap", {{0, 1}}, 3, {}},
        {"a gap in one object", {{0, 3}}, 1,
         {"% numbers UV sets without gaps", "a channel went out under another index: channel 3 as $1 in \"Quad00\". "
                                            "Every other channel kept its number."}},
        {"the same gap everywhere", {{2, 5}}, 4, {"channel 2 as $0 and channel 5 as $1 in every object."}},
        {"gaps differ per object",
         {{0, 1, 2}, {0, 1, 2}, {1}, {0, 1, 3}}, 19,
         {"channels went out under other indices: channel 3 as $2 in 16 objects (\"Quad03\", \"Quad04\", \"Quad05\" and 13 more); "
          "channel 1 as $0 in \"Quad02\". Every other channel kept its number."}},
        {"more kinds of gaps than are named",
         {{1}, {2}, {2}, {3}, {3}, {3}, {4}, {0, 4}, {0, 4}, {0, 5}}, 11,
         {"channel 3 as $0 in \"Quad03\", \"Quad04\" and \"Quad05\"; channel 2 as $0 in \"Quad01\" and \"Quad02\"; "
          "channel 4 as $1 in \"Quad07\" and \"Quad08\"; channel 5 as $1 in \"Quad09\" and \"Quad10\"; "
          "and other moves in 2 more objects."}},
    };
    TempDir dir;
    std::string error;
    FileIO::get();
    for (const GapCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = dir.file("quads.fbx").string();
        ASSERT_TRUE(fbx::writeFileBytes(source, fbx::writeDocument(quadsDocument(c.objects), fbx::FileFormat::Binary), error)) << error;
        const uuids::uuid id = uuids::uuid_system_generator()();
        ASSERT_TRUE(SceneStorage::get().load(id, source, error)) << error;
        ASSERT_EQ(SceneStorage::get().getNumObjects(id), static_cast<unsigned>(c.objects));
        for (int i = 0; i < c.objects; ++i)
            fillChannels(SceneStorage::get().getMeshStorage(id, static_cast<unsigned>(i)),
                         c.channels[std::min<std::size_t>(static_cast<std::size_t>(i), c.channels.size() - 1)]);

        struct Format {
            const char* fileName;
            int writerId;
            const char* assimpId;
            const char* name;      // the format's name in the words
            const char* setPrefix; // what the words call a UV set, before its index
        };
        for (const Format& format : {Format{"gaps.gltf", -1, "gltf2", "glTF", "TEXCOORD_"}, Format{"gaps.glb", -1, "glb2", "GLB", "TEXCOORD_"},
                                     Format{"gaps.dae", 8, "", "Collada", "texture coordinate set "}}) {
            SCOPED_TRACE(format.fileName);
            const std::string target = dir.file(format.fileName).string();
            std::vector<std::pair<int, std::string>> notes;
            const auto connection = QObject::connect(&signaling, &Signaling::userNotification,
                [&](int severity, const QVariant& text) { notes.emplace_back(severity, text.toString().toStdString()); });
            const bool saved = SceneStorage::get().save(id, target, format.writerId, format.assimpId, error);
            QObject::disconnect(connection);
            ASSERT_TRUE(saved) << error;

            // glTF as tinygltf reads it (the attribute names themselves), Collada as Assimp does.
            std::map<std::string, std::map<int, int>> written;
            if (format.writerId == -1) {
                tinygltf::TinyGLTF loader;
                tinygltf::Model model;
                std::string warning;
                ASSERT_TRUE(std::string(format.assimpId) == "glb2" ? loader.LoadBinaryFromFile(&model, &error, &warning, target)
                                                                    : loader.LoadASCIIFromFile(&model, &error, &warning, target))
                    << error;
                written = writtenChannels(model);
            } else {
                Assimp::Importer importer;
                const aiScene* scene = importer.ReadFile(target, 0);
                ASSERT_NE(scene, nullptr) << importer.GetErrorString();
                writtenChannels(*scene, *scene->mRootNode, written);
            }
            ASSERT_EQ(written.size(), static_cast<std::size_t>(c.objects));
            std::vector<std::string> moved; // "channel c as TEXCOORD_n", as the file has them, in the words' terms
            for (int i = 0; i < c.objects; ++i) {
                char name[16];
                std::snprintf(name, sizeof name, "Quad%02d", i);
                const auto& channels = c.channels[std::min<std::size_t>(static_cast<std::size_t>(i), c.channels.size() - 1)];
                const auto& sets = written.at(name);
                ASSERT_EQ(sets.size(), channels.size()) << name;
                for (std::size_t k = 0; k < channels.size(); ++k) {
                    EXPECT_EQ(sets.at(static_cast<int>(k)), static_cast<int>(channels[k])) << name << " TEXCOORD_" << k;
                    if (channels[k] != k)
                        moved.push_back("channel " + std::to_string(channels[k]) + " as " + format.setPrefix + std::to_string(k));
                }
            }
            if (c.said.empty()) {
                EXPECT_TRUE(notes.empty()) << notes.front().second;
                continue;
            }
            ASSERT_EQ(notes.size(), 1u);
            EXPECT_EQ(notes[0].first, 3) << "a warning";
            const std::string& text = notes[0].second;
            EXPECT_EQ(text.rfind(format.name, 0), 0u) << text;
            for (const std::string& said : c.said) {
                const std::string part = inTermsOf(said, format.name, format.setPrefix);
                EXPECT_NE(text.find(part), std::string::npos) << text << "\n  lacks: " << part;
            }
            // Every move in the file is in the words, unless the list was cut short.
            if (text.find("and other moves in") == std::string::npos) {
                for (const std::string& move : moved)
                    EXPECT_NE(text.find(move), std::string::npos) << move;
            }
        }
        SceneStorage::get().discardScene(id);
    }
}

// A picture named by a Windows path in the source goes out under its file name, one beside the source under
// its relative path, each as a URI of the written file.
TEST(GltfExport, PicturePathsBecomeUrisOfTheWrittenFile)
{
    TempDir dir;
    writeText(dir.file("panel.mtl"), "newmtl Wood\nmap_Kd C:\\Users\\Artist\\Textures\\wood.png\n"
                                      "newmtl Metal\nmap_Kd maps\\metal.png\n");
    writeText(dir.file("panel.obj"), "mtllib panel.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n"
                                      "usemtl Wood\nf 1/1 2/2 3/3\nusemtl Metal\nf 2/2 4/1 3/3\n");
    std::string error;
    FileIO::get();
    const uuids::uuid id = uuids::uuid_system_generator()();
    ASSERT_TRUE(SceneStorage::get().load(id, dir.file("panel.obj").string(), error)) << error;
    const std::string target = dir.file("panel.gltf").string();
    ASSERT_TRUE(SceneStorage::get().save(id, target, -1, "gltf2", error)) << error;
    SceneStorage::get().discardScene(id);

    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string warning;
    ASSERT_TRUE(loader.LoadASCIIFromFile(&model, &error, &warning, target)) << error;
    std::set<std::string> uris;
    for (const tinygltf::Image& image : model.images)
        uris.insert(image.uri);
    EXPECT_EQ(uris, (std::set<std::string>{"wood.png", "maps/metal.png"}));
}

} // namespace
