// Damaged files of every format on the Assimp road end in a load error within the time limit; the
// worker may crash, loop or run out of memory, the test process never does.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <random>

#include <ModelFileWorker.h>

#include "ImportThroughStream.h"
#include "ModelFixtures.h"

namespace {

using namespace modelfixture;

// Seconds. The same number goes to the worker's limit and into the check on the measured time,
// which allows 3 seconds more, so a case fails from 7 seconds on.
constexpr std::uint32_t kTimeLimit = 4;

// Binary mode keeps line ends and zero bytes as they are, so cuts by byte count land where
// intended. A file that can't be opened gives an empty string, not an error.
std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes a healthy file with Assimp and returns its bytes for the caller to damage. The "seed-"
// prefix keeps it apart from the case files in the same folder. A failed write is reported but
// doesn't stop the test, since a function that returns a value can't use ASSERT.
std::string fixtureBytes(const TempDir& dir, const char* assimpId, const char* name)
{
    const std::string path = dir.file(std::string("seed-") + name).string();
    std::string error;
    EXPECT_TRUE(writeFixture(assimpId, path, error)) << error;
    return readBytes(path);
}

// The standard fixes the output of mt19937 for a given seed, so a case that fails can be repeated
// with the same bytes on another machine.
std::string randomBytes(std::size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Binary STL is an 80-byte header, a 32-bit triangle count with the low byte first, then 50 bytes
// per triangle. The header is spaces because text STL starts with "solid". With 0x7FFFFFFF and 100
// the count bytes are FF FF FF 7F, while the body has room for two triangles.
std::string binaryStl(std::uint32_t triangles, std::size_t bodyBytes)
{
    std::string bytes(80, ' ');
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((triangles >> (8 * i)) & 0xFF));
    return bytes + std::string(bodyBytes, '\0');
}

// A glTF whose one accessor claims a billion positions in a buffer of 36 bytes.
std::string hugeGltf()
{
    return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],
"meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],
"buffers":[{"byteLength":36,"uri":"data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA"}],
"bufferViews":[{"buffer":0,"byteLength":36}],
"accessors":[{"bufferView":0,"componentType":5126,"count":1000000000,"type":"VEC3","min":[0,0,0],"max":[1,1,1]}]})";
}

// A Collada position array that claims two billion values.
std::string hugeCollada()
{
    std::string text = colladaText(1.0, "Y_UP");
    const std::string count = "id=\"pos-array\" count=\"12\"";
    return text.replace(text.find(count), count.size(), "id=\"pos-array\" count=\"2000000000\"");
}

struct HostileCase {
    std::string name;
    // The extension decides which reader gets the bytes, so it must fit the format under test.
    // Names are unique within the list because the cases share one folder.
    std::string fileName;
    std::string bytes;
};

std::vector<HostileCase> hostileCases(const TempDir& dir)
{
    const std::string obj = fixtureBytes(dir, "obj", "a.obj");
    const std::string ply = fixtureBytes(dir, "plyb", "a.ply");
    const std::string stl = fixtureBytes(dir, "stlb", "a.stl");
    const std::string gltf = fixtureBytes(dir, "gltf2", "a.gltf");
    const std::string glb = fixtureBytes(dir, "glb2", "a.glb");
    const std::string dae = fixtureBytes(dir, "collada", "a.dae");
    const std::string plyHeader = "ply\nformat binary_little_endian 1.0\nelement vertex 3\nproperty float x\n"
                                  "property float y\nproperty float z\nelement face 1\n"
                                  "property list uchar int vertex_indices\n";
    // Cuts keep the start of the file, so the reader accepts the format and fails later: 100 bytes
    // of STL are 84 of header and count plus 16 of the first triangle. The "ply" and "glTF"
    // prefixes take random bytes past the signature check in the same way. The OBJ index
    // 3000000000 exceeds both the three vertices and a signed 32-bit integer. The PLY count asks
    // for 2000000000 times 12 bytes, 24 GB, with 64 present.
    return {
        {"obj truncated inside a UV line", "t.obj", obj.substr(0, obj.find("vt ") + 6)},
        {"obj random", "r.obj", randomBytes(4096, 1)},
        {"obj huge index", "h.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3000000000\n"},
        {"ply truncated", "t.ply", ply.substr(0, ply.size() - 20)},
        {"ply random", "r.ply", "ply\n" + randomBytes(4096, 2)},
        {"ply huge count", "h.ply",
         "ply\nformat binary_little_endian 1.0\nelement vertex 2000000000\nproperty float x\nproperty float y\n"
         "property float z\nend_header\n" + randomBytes(64, 3)},
        {"ply header without end", "e.ply", plyHeader + "0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"},
        {"ply header without end, binary body", "eb.ply", plyHeader + randomBytes(70000, 4)},
        {"stl truncated", "t.stl", stl.substr(0, 100)},
        {"stl random", "r.stl", randomBytes(4096, 5)},
        {"stl huge count", "h.stl", binaryStl(0x7FFFFFFF, 100)},
        {"gltf truncated", "t.gltf", gltf.substr(0, gltf.size() / 2)},
        {"gltf random", "r.gltf", randomBytes(4096, 6)},
        {"gltf huge count", "h.gltf", hugeGltf()},
        {"glb truncated", "t.glb", glb.substr(0, glb.size() / 2)},
        {"glb random", "r.glb", "glTF" + randomBytes(4096, 7)},
        {"dae truncated", "t.dae", dae.substr(0, dae.size() / 2)},
        {"dae random", "r.dae", randomBytes(4096, 8)},
        {"dae huge count", "h.dae", hugeCollada()},
        {"dae index list that makes the reader loop", "l.dae", colladaText(1.0, "Y_UP", "0 1 \xDD 3")},
        {"empty file", "z.obj", ""},
    };
}

TEST(AssimpHostileInput, EveryCaseEndsInALoadErrorWithinTheTimeLimit)
{
    // Must come before the first import. The checks in the loop are EXPECT, which don't return
    // early, so the call with 0 at the end is reached even when cases fail.
    modelworker::setTimeLimitOverride(kTimeLimit);
    TempDir dir;
    for (const HostileCase& c : hostileCases(dir)) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.fileName).string();
        writeText(path, c.bytes);
        // The steady clock isn't moved by changes to the system time, which could otherwise fake
        // or hide an overrun.
        const auto start = std::chrono::steady_clock::now();
        ImportedScene scene;
        std::string error;
        EXPECT_FALSE(importThroughStream(path, scene, error));
        const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_FALSE(error.empty());
        EXPECT_LT(seconds, kTimeLimit + 3.0);
        std::cout << "  " << c.name << " (" << seconds << " s): " << error << "\n";
    }
    modelworker::setTimeLimitOverride(0);
}

// The OBJ file is valid, so the absent program is the one reason to fail. The second import of the
// same file proves that, and shows that a failed start doesn't spoil later imports.
TEST(AssimpHostileInput, AMissingWorkerIsAnErrorNotACrash)
{
    TempDir dir;
    const std::string path = dir.file("fine.obj").string();
    writeText(path, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    const std::string program = modelworker::workerProgram();
    modelworker::setWorkerProgram(dir.file("no-such-worker").string());
    ImportedScene scene;
    std::string error;
    EXPECT_FALSE(importThroughStream(path, scene, error));
    EXPECT_NE(error.find("could not be started"), std::string::npos) << error;
    // The program path is shared by later imports, so it's put back before the last check. An
    // ASSERT above this line could leave it pointing at nothing.
    modelworker::setWorkerProgram(program);
    EXPECT_TRUE(importThroughStream(path, scene, error)) << error;
}

} // namespace
