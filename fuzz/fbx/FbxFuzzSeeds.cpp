// Writes a few small FBX files (binary 7400 and 7500, compressed and plain, ASCII) as the fuzzer's
// starting corpus. Usage: fbx_fuzz_seeds DIR
#include <cstdio>
#include <fstream>
#include <string>

#include "FbxDocumentIO.h"
#include "FbxFixture.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    fixture::MeshRecipe mesh = fixture::quadPlane("Plane");
    // With one UV per control point and direct mapping, the four pairs are read in point order and
    // the index list stays empty.
    mesh.uvs.push_back({"perPoint", "ByVertice", "Direct", {0, 0, 1, 0, 1, 1, 0, 1}, {}});
    // Counts across both loops, so two versions with three encodings each give seed0.fbx to
    // seed5.fbx.
    int n = 0;
    for (std::uint32_t version : {7400u, 7500u}) {
        fixture::Builder b(version);
        const auto geo = b.addMesh(mesh);
        const auto parent = b.addModel("Parent", 0, 0, {fixture::vectorProperty("PreRotation", 0, 0, 45),
                                                            fixture::intProperty("RotationActive", 1, "bool")});
        // Hangs under Parent, so a reader has to combine the parent's 45 degree pre-rotation with
        // this node's geometric offset.
        b.addModel("Plane", parent, geo, {fixture::vectorProperty("GeometricTranslation", 1, 0, 0)});
        // An embedded image: name-and-class strings, raw content and a byte array.
        const std::string sep(fbx::kNameClassSeparator);
        fbx::Node video("Video", {fbx::Property::int64(77), fbx::Property::string("Image" + sep + "Video"),
                                     fbx::Property::string("Clip")});
        // The length is given because the content holds a zero byte; built from the literal alone,
        // the string would end after four bytes.
        video.addChild(fbx::Node("Content", {fbx::Property::raw(std::string("\x89PNG\0\1", 6))}));
        video.addChild(fbx::Node("ImageData", {fbx::Property::byteArray(std::vector<std::uint8_t>(200, 7))}));
        b.addRawObject(std::move(video));
        for (int encoding : {0, 1, 2}) {
            // Built afresh each time, since setArrayEncoding changes the document it is given.
            fbx::Document doc = b.build();
            // Passes 0 and 1 set that array encoding and write binary; pass 2 sets -1 and writes
            // ASCII.
            fixture::setArrayEncoding(doc, encoding == 2 ? -1 : encoding);
            const auto bytes = fbx::writeDocument(doc, encoding == 2 ? fbx::FileFormat::Ascii : fbx::FileFormat::Binary);
            // Binary mode keeps newline bytes from being translated. DIR must already exist, as a
            // file stream does not create directories.
            std::ofstream(std::string(argv[1]) + "/seed" + std::to_string(n++) + ".fbx", std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
    }
    return 0;
}
