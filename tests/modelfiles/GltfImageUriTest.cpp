// The URIs a written glTF gives its pictures: relative with forward slashes where the picture lies in the
// glTF's folder or below it, the file name alone anywhere else, percent-encoded.

#include <gtest/gtest.h>

#include <filesystem>

#include <GltfWriter.h>

namespace {

TEST(GltfImageUri, RelativeBesideOrBelowElseTheFileName)
{
    const std::string folder = (std::filesystem::temp_directory_path() / "quennix-uri" / "out").string();
    const std::string gltf = folder + "/scene.gltf";
    struct Case {
        std::string texture;
        const char* uri;
    };
    const Case cases[] = {
        {"wood.png", "wood.png"},
        {"textures/wood.png", "textures/wood.png"},
        {"textures\\sub\\wood.png", "textures/sub/wood.png"},
        {"./textures/./wood.png", "textures/wood.png"},
        {"../shared/wood.png", "wood.png"},
        {"textures/../../wood.png", "wood.png"},
        {"C:\\Users\\Artist\\Textures\\wood.png", "wood.png"},
        {"D:/assets/wood.png", "wood.png"},
        {"\\\\server\\share\\wood.png", "wood.png"},
        {"/home/artist/textures/wood.png", "wood.png"},
        {folder + "/wood.png", "wood.png"},
        {folder + "/maps/albedo/wood.png", "maps/albedo/wood.png"},
        {folder + "/../wood.png", "wood.png"},
        {"maps/old wood #2.png", "maps/old%20wood%20%232.png"},
        {"C:\\Textures\\b\xC3\xA4r 100%.jpg", "b%C3%A4r%20100%25.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texture);
        EXPECT_EQ(modelworker::gltfImageUri(c.texture, gltf), c.uri);
    }
}

} // namespace
