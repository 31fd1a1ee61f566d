// The look images in the resources: present under the names the looks menu keys to, decodable, square,
// of the agreed size, and exactly what the generator writes.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>

#include <stb_image.h>
#include <unistd.h>

namespace {

// One expected file: its path relative to the assets folder, which serves the resource lookup, the
// generator's output folder and the source folder alike, and the side length of the square image
// in pixels.
struct LookImage {
    std::string path; // below :/Tarvolo/assets/
    int size;
};

// Kept in ascending byte order, because MatcapFolderHoldsExactlyTheNamedMatcaps compares it
// element by element with a sorted listing. A stem added out of order fails that test even when
// its file is there.
const std::vector<std::string> matcapStems = {
    "01_Clay", "03_Normals", "04_Ambient_Occlusion", "05_X-Rays",
    "10_Nude_Rose_Glossy", "11_Nude_Sand_Matt", "12_Nude_Champagner_Metallic_Glossy",
    "13_Nude_Champagner_Metallic_Matt", "14_Nude_Terracotta_Rubber",
    "20_Pastell_Bubblegum_Glossy", "21_Pastell_Breeze_Matt", "22_Pastell_Enchantedl_Metall_Glossy",
    "23_Pastell_Mint_Metallic_Matt", "24_Pastell_verlauf_the_unpacker",
    "30_Monochrom_Blueberry_Glossy", "31_Monochrom_Lavander_Matt", "32_Monochrom_Peacock_Metallic_Glossy",
    "33_Monochrom_Moon_Metallic_Matt", "34_Monochrom_Galaxy",
    "40_Trendy_Vampire_Shit_Glossy", "41_Trendy_Flummi_Matt", "42_Trendy_Emerald_Metallic_Glossy",
    "43_Trendy_Cherry_Metallic_Matt", "44_Trendy_50_Shades_Of_Pink",
};

// The seven fixed images plus one per matcap stem, 7 + 24 = 31 entries, in table order and not
// sorted.
std::vector<LookImage> allLookImages()
{
    std::vector<LookImage> images = {
        {"looks/DefaultQuennix.png", 256}, {"looks/CheckerMap.png", 1024},   {"looks/PointCloudIcon.png", 128},
        {"looks/WireIcon.png", 128},       {"looks/SeamsIcon.png", 128},     {"looks/CheckerIcon.png", 128},
        {"looks/StretchIcon.png", 128},
    };
    for (const std::string& stem : matcapStems)
        images.push_back({"matcaps/" + stem + ".png", 256});
    return images;
}

// Gives an empty array when the resource cannot be opened, so callers check for emptiness and not
// for an error.
QByteArray resourceBytes(const std::string& path)
{
    QFile file(QString::fromStdString(":/Tarvolo/assets/" + path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

struct Decoded {
    int width = 0, height = 0, channels = 0;
    std::vector<unsigned char> pixels; // as stored, `channels` per pixel
};

// Asks stb_image for 0 channels, which keeps the channel count of the file. On failure the pixels
// stay empty, and that is the sign callers test.
Decoded decode(const QByteArray& bytes)
{
    Decoded d;
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()),
                                                &d.width, &d.height, &d.channels, 0);
    if (data) {
        // The pixels are copied before stb_image's buffer is released. The cast makes the whole
        // product std::size_t: a 1024 x 1024 RGB image takes 3145728 bytes.
        d.pixels.assign(data, data + std::size_t(d.width) * d.height * d.channels);
        stbi_image_free(data);
    }
    return d;
}

// Binary mode keeps the bytes unchanged for the exact comparison. A file that cannot be opened
// reads as empty.
std::vector<char> fileBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(LookAssets, EveryLookImageDecodesSquareAtItsSize)
{
    for (const LookImage& image : allLookImages()) {
        SCOPED_TRACE(image.path);
        const QByteArray bytes = resourceBytes(image.path);
        // Stops the test here, so a missing resource is told apart from one that is present and
        // does not decode.
        ASSERT_FALSE(bytes.isEmpty()) << "missing resource";
        const Decoded d = decode(bytes);
        ASSERT_FALSE(d.pixels.empty()) << "does not decode";
        EXPECT_EQ(d.width, image.size);
        EXPECT_EQ(d.height, image.size);
        EXPECT_TRUE(d.channels == 3 || d.channels == 4) << d.channels << " channels";
    }
}

// The looks menu numbers the matcaps by the sorted file list of the folder: exactly these 24 keep ids 6 to 29.
TEST(LookAssets, MatcapFolderHoldsExactlyTheNamedMatcaps)
{
    std::vector<std::string> found;
    QDirIterator it(":/Tarvolo/assets/matcaps", QDir::Files);
    while (it.hasNext()) {
        it.next();
        // Only the last suffix is dropped, so "01_Clay.png" gives "01_Clay". A second file with
        // the same stem would appear twice and fail the comparison.
        found.push_back(it.fileInfo().completeBaseName().toStdString());
    }
    // The iterator promises no order, so the names are sorted before they are compared.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, matcapStems);
}

// A matcap is sampled up to its rim and filtered across it: outside the disc it must carry the rim
// colour, never black.
TEST(LookAssets, MatcapCornersAreNotBlack)
{
    for (const std::string& stem : matcapStems) {
        SCOPED_TRACE(stem);
        const Decoded d = decode(resourceBytes("matcaps/" + stem + ".png"));
        ASSERT_FALSE(d.pixels.empty());
        // Only the first element spells out its type; the type of the list is deduced from it and
        // the other braces convert to it.
        for (const auto& [x, y] : {std::pair{0, 0}, {d.width - 1, 0}, {0, d.height - 1}, {d.width - 1, d.height - 1}}) {
            const unsigned char* p = &d.pixels[(std::size_t(y) * d.width + x) * d.channels];
            // The bytes are added as int, so the sum cannot wrap. A corner of 10, 10, 10 sums to
            // 30 and fails; 11, 10, 10 passes.
            EXPECT_GT(p[0] + p[1] + p[2], 30) << "corner " << x << "," << y;
        }
    }
}

// Runs the generator into a scratch folder and compares first the file names, then the bytes.
// Since the encoded files are compared, a change to the drawing or to the PNG encoding fails here
// until the committed images are written anew.
TEST(LookAssets, GeneratorReproducesTheCommittedImages)
{
    // The process id keeps test processes that run side by side out of each other's folder.
    const std::filesystem::path out = std::filesystem::temp_directory_path() / ("lookgen-test-" + std::to_string(::getpid()));
    // Files left by an earlier process with the same id would otherwise be counted as written by
    // this run.
    std::filesystem::remove_all(out);
    const std::string command = std::string(LOOKGEN_PROGRAM) + " " + out.string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(out))
        if (entry.is_regular_file())
            written.push_back(std::filesystem::relative(entry.path(), out).string());
    std::sort(written.begin(), written.end());
    std::vector<std::string> expected;
    for (const LookImage& image : allLookImages())
        expected.push_back(image.path);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(written, expected);
    for (const std::string& path : written) {
        SCOPED_TRACE(path);
        const std::vector<char> fresh = fileBytes(out / path);
        const std::vector<char> committed = fileBytes(std::filesystem::path(ASSETS_SOURCE_DIR) / path);
        // Two unreadable files would both read as empty and compare equal, so the fresh one must
        // have content.
        EXPECT_FALSE(fresh.empty());
        EXPECT_TRUE(fresh == committed) << "differs from the committed file";
    }
    std::filesystem::remove_all(out);
}

} // namespace
