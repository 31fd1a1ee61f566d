// The reader opens only regular files inside the model's folder: references that lead out of it (by "..",
// an absolute path or a symbolic link) are skipped and named, and a model path that is no regular file
// is refused before any reader starts.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

#include <ModelFileWorker.h>

#include "ImportThroughStream.h"
#include "ModelFixtures.h"

namespace {

using namespace modelfixture;
namespace fs = std::filesystem;

// One triangle whose 36 bytes of positions are in a buffer file named by `uri`.
std::string triangleGltf(const std::string& uri)
{
    return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],
"meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],
"buffers":[{"byteLength":36,"uri":")" + uri + R"("}],
"bufferViews":[{"buffer":0,"byteLength":36}],
"accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]}]})";
}

void writeTriangleBuffer(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(positions), sizeof(positions));
}

// root/outside/ holds what the model must not read; the model sits in root/model/deep/.
struct Layout {
    TempDir root;
    fs::path outside = root.file("outside");
    fs::path folder = root.file("model") / "deep";
    Layout()
    {
        fs::create_directories(outside);
        fs::create_directories(folder);
    }
};

TEST(ConfinedRead, GltfBuffersOutsideTheFolderAreNotRead)
{
    Layout layout;
    writeTriangleBuffer(layout.outside / "secret.bin");
    writeTriangleBuffer(layout.folder / "bin" / "inside.bin");
    fs::create_symlink(layout.outside / "secret.bin", layout.folder / "link.bin");
    fs::create_symlink(layout.outside, layout.folder / "linkedFolder");
    fs::create_symlink(layout.folder / "bin" / "inside.bin", layout.folder / "goodLink.bin");

    struct Case {
        const char* name;
        std::string uri;
        bool readable;
        bool refused; // Assimp takes an absolute URI as relative to the model: it names no file then
    };
    const Case cases[] = {
        {"sub-folder", "bin/inside.bin", true, false},
        {"link to a file inside", "goodLink.bin", true, false},
        {"dotdot that comes back in", "../deep/bin/inside.bin", true, false},
        {"dotdot to a file outside", "../../outside/secret.bin", false, true},
        {"dotdot to a system file", "../../../../../../../../etc/passwd", false, true},
        {"link to a file outside", "link.bin", false, true},
        {"link to a folder outside", "linkedFolder/secret.bin", false, true},
        {"absolute path outside", (layout.outside / "secret.bin").string(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = layout.folder / "scene.gltf";
        writeText(path, triangleGltf(c.uri));
        modelworker::ImportReply reply;
        std::string error;
        const bool read = modelworker::importModel(path.string(), reply, error);
        EXPECT_EQ(read, c.readable) << error;
        if (c.readable) {
            EXPECT_TRUE(reply.refusedReferences.empty());
        } else {
            // glTF cannot do without its buffer: the load fails and says which reference was refused.
            EXPECT_NE(error.find(c.uri), std::string::npos) << error;
            EXPECT_EQ(error.find("not a file inside the model's folder") != std::string::npos, c.refused) << error;
        }
    }
}

TEST(ConfinedRead, ObjMaterialLibraryOutsideTheFolderIsSkippedAndTheLoadGoesOn)
{
    Layout layout;
    // The library's colour is the marker: the default material is grey.
    const std::string material = "newmtl Painted\nKd 0.25 0.5 0.125\n";
    writeText(layout.outside / "secret.mtl", material);
    fs::create_directories(layout.folder / "materials");
    writeText(layout.folder / "materials" / "inside.mtl", material);
    const std::string body = "usemtl Painted\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    // The colour as the FBX file holds it: three double properties, type code 'D' before each.
    std::array<std::uint8_t, 27> colour{};
    const double rgb[3] = {0.25, 0.5, 0.125};
    for (std::size_t i = 0; i < 3; ++i) {
        colour[9 * i] = 'D';
        std::memcpy(&colour[9 * i + 1], &rgb[i], sizeof(double));
    }
    auto hasColour = [&](const std::vector<std::uint8_t>& bytes) {
        return std::search(bytes.begin(), bytes.end(), colour.begin(), colour.end()) != bytes.end();
    };

    const fs::path outsidePath = layout.folder / "outside.obj";
    writeText(outsidePath, "mtllib ../../outside/secret.mtl\n" + body);
    modelworker::ImportReply reply;
    std::string error;
    ASSERT_TRUE(modelworker::importModel(outsidePath.string(), reply, error)) << error;
    EXPECT_EQ(reply.refusedReferences, std::vector<std::string>{(layout.folder / "../../outside/secret.mtl").string()});
    EXPECT_FALSE(hasColour(reply.fbx));

    // The same library inside the folder is read: the marker would have shown.
    const fs::path insidePath = layout.folder / "inside.obj";
    writeText(insidePath, "mtllib materials/inside.mtl\n" + body);
    ASSERT_TRUE(modelworker::importModel(insidePath.string(), reply, error)) << error;
    EXPECT_TRUE(reply.refusedReferences.empty());
    EXPECT_TRUE(hasColour(reply.fbx));

    // Through the bridge stream, the whole import goes on without the library.
    ImportedScene scene;
    ASSERT_TRUE(importThroughStream(outsidePath.string(), scene, error)) << error;
    EXPECT_EQ(scene.polygonSizes, std::vector<std::size_t>{3});
}

TEST(ConfinedRead, ModelPathsThatAreNoRegularFileAreRefusedAtOnce)
{
    TempDir dir;
    const fs::path fifo = dir.file("pipe.obj");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(dir.file("folder.gltf"));
    const fs::path dangling = dir.file("dangling.ply");
    fs::create_symlink(dir.file("nothing.ply"), dangling);
    const fs::path device = dir.file("null.stl");
    fs::create_symlink("/dev/null", device);
    struct Case {
        fs::path path;
        const char* reason;
    };
    for (const Case& c : {Case{fifo, "named pipe"}, Case{dir.file("folder.gltf"), "folder"},
                          Case{dangling, "does not exist"}, Case{device, "device"}}) {
        SCOPED_TRACE(c.path.string());
        const auto start = std::chrono::steady_clock::now();
        ImportedScene scene;
        std::string error;
        EXPECT_FALSE(importThroughStream(c.path.string(), scene, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // A guard against waiting for the reader's time limit, not a measurement.
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0);
    }
}

} // namespace
