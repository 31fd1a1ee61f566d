/*
 * Loads small generated PNG pictures into a texture, from memory and from disk, and compares the
 * stored bytes with the expected ones. PNG rows run from top to bottom while the texture keeps
 * them from bottom to top, so expected pixels pass through a flip first. The tests also cover what
 * remains after a failed load and how quarter turns rearrange the pixels in place. No GL context
 * is involved.
 */
#include <quilm3d/Texture.h>

#include "support/LogCapture.h"
#include "support/PngFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using namespace quilm3d;
using gltest::encodePng;
using gltest::patternPixels;

// Rows of a top-down picture in the bottom-up order the texture keeps.
std::vector<std::uint8_t> bottomUp(const std::vector<std::uint8_t>& pixels, int width, int height, int channels)
{
    std::vector<std::uint8_t> flipped;
    // Bytes in one row. A 5 x 3 picture with 3 channels has rows of 15 bytes, and the copy starts
    // with bytes 30 to 44.
    const auto row = static_cast<std::size_t>(width * channels);
    for (int y = height - 1; y >= 0; --y)
        flipped.insert(flipped.end(), pixels.begin() + static_cast<long>(y * row),
                       pixels.begin() + static_cast<long>((y + 1) * row));
    return flipped;
}

// Copies the pixels out, so that a state can be compared after a later load or rotation has
// changed the texture. The size follows from what the texture reports, with one byte per channel.
std::vector<std::uint8_t> stored(const Texture& texture)
{
    const auto size = texture.getResolution();
    return {texture.getImageData(), texture.getImageData() + size.x * size.y * texture.getNumChannels()};
}

TEST(TextureLoading, KeepsChannelsFlipsRowsAndWidensGreyAlpha)
{
    // The number of channels selects grey, grey with alpha, RGB or RGBA; all but the second are
    // stored as they come.
    for (int channels = 1; channels <= 4; ++channels) {
        SCOPED_TRACE(channels);
        const auto pixels = patternPixels(5, 3, channels);
        Texture texture;
        ASSERT_TRUE(texture.loadFromMemory(encodePng(5, 3, channels, pixels), "pattern"));
        EXPECT_TRUE(texture.isLoaded());
        EXPECT_TRUE(texture.isLoadedFromMemory());
        EXPECT_EQ(texture.getPath(), "pattern");
        EXPECT_EQ(texture.getResolution(), glm::ivec2(5, 3));
        if (channels != 2) {
            EXPECT_EQ(texture.getNumChannels(), channels);
            EXPECT_EQ(stored(texture), bottomUp(pixels, 5, 3, channels));
            continue;
        }
        // Grey with alpha becomes RGBA: grey is repeated for red, green and blue, and alpha moves
        // to the fourth place. The 30 bytes of the 5 x 3 picture become 60.
        ASSERT_EQ(texture.getNumChannels(), 4);
        std::vector<std::uint8_t> widened;
        for (std::size_t i = 0; i < pixels.size(); i += 2)
            widened.insert(widened.end(), {pixels[i], pixels[i], pixels[i], pixels[i + 1]});
        EXPECT_EQ(stored(texture), bottomUp(widened, 5, 3, 4));
    }
}

TEST(TextureLoading, FailedLoadsAreLoggedAndKeepThePreviousPixels)
{
    const auto path = std::filesystem::temp_directory_path() / "quilm3d_texture_test.png";
    const auto png = encodePng(2, 2, 3, patternPixels(2, 2, 3));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<long>(png.size()));

    Texture texture;
    ASSERT_TRUE(texture.loadFromFile(path.string()));
    EXPECT_FALSE(texture.isLoadedFromMemory());
    // Kept as an address as well as a copy: a failed load must leave the very same buffer in
    // place, not an equal one.
    const std::uint8_t* pixels = texture.getImageData();
    const auto before = stored(texture);
    // With the file gone, the next load from the same path has to fail.
    std::filesystem::remove(path);

    LogCapture log;
    EXPECT_FALSE(texture.loadFromFile(path.string()));
    EXPECT_FALSE(texture.loadFromMemory({1, 2, 3, 4}, "broken.png"));
    EXPECT_FALSE(texture.loadFromMemory({}, "empty.png"));
    // The flag tells of the last attempt, not of the pixels: it is false although the earlier
    // picture is still there.
    EXPECT_FALSE(texture.isLoaded());
    EXPECT_EQ(texture.getImageData(), pixels);
    EXPECT_EQ(stored(texture), before);
    EXPECT_TRUE(log.contains("error Texture failed to load from file " + path.string())) << log.text();
    EXPECT_TRUE(log.contains("error Texture failed to load from memory, broken.png")) << log.text();
    EXPECT_TRUE(log.contains("error Texture failed to load from memory, empty.png")) << log.text();
}

TEST(TextureRotation, QuarterTurnsOfSquareImagesOnly)
{
    // Stored rows (a, b), (c, d): the file holds them top-down, so (c, d) comes first.
    const std::uint8_t a = 1, b = 2, c = 3, d = 4;
    const auto square = encodePng(2, 2, 1, {c, d, a, b});

    Texture clockwise;
    ASSERT_TRUE(clockwise.loadFromMemory(square, "square"));
    ASSERT_EQ(stored(clockwise), (std::vector<std::uint8_t>{a, b, c, d}));
    clockwise.rotateCW();
    // Each new row is an old column read from the last stored row to the first: column 0 gives (c,
    // a), column 1 gives (d, b).
    EXPECT_EQ(stored(clockwise), (std::vector<std::uint8_t>{c, a, d, b}));

    Texture counter;
    ASSERT_TRUE(counter.loadFromMemory(square, "square"));
    counter.rotateCCW();
    // The opposite turn takes the last column first, read from the first row on: (b, d), then (a,
    // c).
    EXPECT_EQ(stored(counter), (std::vector<std::uint8_t>{b, d, a, c}));

    Texture wide;
    const auto pixels = patternPixels(2, 4, 3);
    ASSERT_TRUE(wide.loadFromMemory(encodePng(2, 4, 3, pixels), "wide"));
    wide.rotateCW();
    // A picture 2 wide and 4 high is left as it was, because a quarter turn would swap its sides.
    EXPECT_EQ(stored(wide), bottomUp(pixels, 2, 4, 3));

    Texture colour;
    ASSERT_TRUE(colour.loadFromMemory(encodePng(3, 3, 3, patternPixels(3, 3, 3)), "colour"));
    const auto original = stored(colour);
    colour.rotateCW();
    const auto turned = stored(colour);
    EXPECT_NE(turned, original);
    // Bytes 6 to 8 are the third pixel of row 0. Three channels make it visible if single bytes
    // were moved instead of whole pixels.
    EXPECT_EQ(std::vector<std::uint8_t>(turned.begin() + 6, turned.begin() + 9),
              std::vector<std::uint8_t>(original.begin(), original.begin() + 3))
        << "row 0, column 0 moves to row 0, column 2 as a whole pixel";
    // With the turn above this makes four, which must give back the original.
    for (int turn = 0; turn < 3; ++turn)
        colour.rotateCW();
    EXPECT_EQ(stored(colour), original);
}

} // namespace
