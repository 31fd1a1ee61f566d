/*
 * Checks copying and swapping of UV channels on stored scenes, and the per-triangle stretch value
 * computed from raw arrays. The channel tests share a fixture with two objects whose channels 0
 * and 1 differ in coordinates, indices and extent, so a mix-up of channel or object shows. Copy
 * and swap move the current data and mark the channel as modified, while name and loaded data stay
 * with their channel. Bad arguments are ignored and still return true, so the return value does
 * not tell whether anything changed.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <UVTools.h>

#include "SceneFixtures.h"

using scenetest::fillChannel;

namespace {

class ChannelTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene = scenetest::makeScene(2);
        for (unsigned o = 0; o < 2; ++o) {
            // Three floats make one UV, so this holds (0.1, 0.2) and (2.5, 0.4); the largest
            // values, 2.5 and 0.4, are the extent the tests expect in tileU and tileV.
            fillChannel(ch(o, 0), {0.1f, 0.2f, 0.0f, 2.5f, 0.4f, 0.0f}, {0, 1, 1});
            fillChannel(ch(o, 1), {0.9f, 3.5f, 0.0f}, {0, 0, 0});
            // Set apart from the current data so that a copy which also overwrote the loaded list
            // would be noticed.
            ch(o, 1).loadedUVs = {7.0f, 7.0f, 7.0f};
            ch(o, 1).name = "lightmap";
        }
    }
    // The scene lives in the shared storage, so it must be discarded or it would outlast the test.
    void TearDown() override { SceneStorage::get().discardScene(scene); }
    UVChannelStorage& ch(unsigned object, unsigned number)
    {
        return SceneStorage::get().getMeshStorage(scene, object).uvChannels[number];
    }
    uuids::uuid scene;
};

} // namespace

TEST_F(ChannelTools, CopyTable)
{
    // Onto itself: coordinates stay, the channel becomes modified.
    EXPECT_TRUE(UVTools::copyUV(scene, 0, 0, {0}));
    EXPECT_EQ(ch(0, 0).currentUVs.size(), 6u);
    EXPECT_TRUE(ch(0, 0).modified);

    // A filled channel onto another: lists, data flag and extent; name and loaded data stay.
    UVTools::copyUV(scene, 0, 1, {1});
    EXPECT_EQ(ch(1, 1).currentUVs, ch(1, 0).currentUVs);
    EXPECT_EQ(ch(1, 1).currentIndices, ch(1, 0).currentIndices);
    EXPECT_TRUE(ch(1, 1).hasData);
    EXPECT_TRUE(ch(1, 1).modified);
    EXPECT_FLOAT_EQ(ch(1, 1).tileU, 2.5f);
    EXPECT_FLOAT_EQ(ch(1, 1).tileV, 0.4f);
    EXPECT_EQ(ch(1, 1).name, "lightmap");
    EXPECT_EQ(ch(1, 1).loadedUVs, (std::vector<float>{7.0f, 7.0f, 7.0f}));
    EXPECT_FLOAT_EQ(ch(0, 1).tileV, 3.5f);  // object 0 was not listed

    // An empty channel onto a filled one empties it.
    UVTools::copyUV(scene, 5, 0, {0, 1});
    // Channel 5 was never filled. Copying it must clear flag and extent along with the lists, or
    // the channel would claim data it no longer has.
    for (unsigned o = 0; o < 2; ++o) {
        EXPECT_TRUE(ch(o, 0).currentUVs.empty());
        EXPECT_TRUE(ch(o, 0).currentIndices.empty());
        EXPECT_FALSE(ch(o, 0).hasData);
        EXPECT_TRUE(ch(o, 0).modified);
        EXPECT_EQ(ch(o, 0).tileU, 0.0f);
    }
}

TEST_F(ChannelTools, SwapTwiceRestoresDataAndKeepsModified)
{
    const std::vector<float> first = ch(0, 0).currentUVs;
    const std::vector<float> second = ch(0, 1).currentUVs;
    UVTools::swapUV(scene, 0, 1, {0});
    EXPECT_EQ(ch(0, 0).currentUVs, second);
    EXPECT_EQ(ch(0, 1).currentUVs, first);
    EXPECT_FLOAT_EQ(ch(0, 0).tileV, 3.5f);
    // The second swap brings the data back but not the modified flags: both channels stay marked
    // although their content equals the start.
    UVTools::swapUV(scene, 0, 1, {0});
    EXPECT_EQ(ch(0, 0).currentUVs, first);
    EXPECT_EQ(ch(0, 1).currentUVs, second);
    EXPECT_EQ(ch(0, 0).currentIndices, (std::vector<std::uint32_t>{0, 1, 1}));
    EXPECT_FLOAT_EQ(ch(0, 0).tileU, 2.5f);
    EXPECT_FLOAT_EQ(ch(0, 1).tileU, 0.9f);
    EXPECT_TRUE(ch(0, 0).hasData && ch(0, 1).hasData);
    EXPECT_TRUE(ch(0, 0).modified && ch(0, 1).modified);
    EXPECT_EQ(ch(0, 1).name, "lightmap");

    // With an empty channel, data flags travel too.
    UVTools::swapUV(scene, 0, 6, {1});
    EXPECT_FALSE(ch(1, 0).hasData);
    EXPECT_TRUE(ch(1, 6).hasData);
    EXPECT_EQ(ch(1, 6).currentIndices.size(), 3u);
}

TEST_F(ChannelTools, BadIndicesDoNothing)
{
    // Gathers the coordinates of both objects' eight channels, so a write to the wrong channel
    // shows as well.
    const auto before = [&] {
        std::vector<std::vector<float>> all;
        for (unsigned o = 0; o < 2; ++o)
            for (unsigned c = 0; c < 8; ++c)
                all.push_back(ch(o, c).currentUVs);
        return all;
    };
    const auto original = before();
    EXPECT_TRUE(UVTools::copyUV(scene, 0, 8, {0, 1}));
    EXPECT_TRUE(UVTools::copyUV(scene, 9, 1, {0, 1}));
    // With two objects, 2 is the first index past the end.
    EXPECT_TRUE(UVTools::copyUV(scene, 0, 1, {2, 99}));
    EXPECT_TRUE(UVTools::swapUV(scene, 0, 8, {0}));
    // The largest unsigned value: a range check that adds one to it first would wrap to 0 and let
    // it through.
    EXPECT_TRUE(UVTools::swapUV(scene, ~0u, 1, {0}));
    EXPECT_TRUE(UVTools::swapUV(scene, 0, 1, {5}));
    EXPECT_TRUE(UVTools::copyUV(scenetest::newId(), 0, 1, {0}));
    EXPECT_TRUE(UVTools::swapUV(scenetest::newId(), 0, 1, {0}));
    EXPECT_TRUE(UVTools::copyUV(scene, 0, 1, {}));
    EXPECT_EQ(before(), original);
    // A rejected call must not mark the channel either, since the coordinates alone would not
    // reveal that.
    EXPECT_FALSE(ch(0, 1).modified);
    // The "no object" record got nothing either.
    EXPECT_TRUE(SceneStorage::get().getMeshStorage(scene, 5).uvChannels.empty());
}

TEST(Stretch, ValuesAgainstHandComputedOnes)
{
    const float angle = 0.6f;
    const float scale = 0.37f;
    const std::vector<glm::vec3> positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 2, 0}, {2, 2, 0}, {2, 2, 0}};
    // Rotates by 0.6 radians, scales by 0.37 and shifts. Such a map keeps the shape, so triangle 0
    // must come out near 0 despite its different size.
    const auto similar = [&](glm::vec3 p) {
        return glm::vec2(scale * (std::cos(angle) * p.x - std::sin(angle) * p.y) + 0.3f,
                         scale * (std::sin(angle) * p.x + std::cos(angle) * p.y) - 0.1f);
    };
    std::vector<glm::vec2> uvs = {similar(positions[0]), similar(positions[1]), similar(positions[2]),
                                  {0, 0}, {1, 0}, {0, 1}};
    // Triangle 0: rotated and scaled. Triangle 1: legs 1 and 1 mapped to 1 and 0.5 (uvs 6..8).
    // Triangle 2: zero UV area. Triangle 3: coinciding positions. Triangle 4: index past the UVs.
    uvs.push_back({0, 0});
    uvs.push_back({1, 0});
    uvs.push_back({0, 0.5f});
    std::vector<glm::vec3> allPositions = positions;
    allPositions.push_back({0, 0, 0});
    allPositions.push_back({1, 0, 0});
    allPositions.push_back({0, 1, 0});
    // Gives index 9 a position but no UV: there are ten positions and nine UVs, so the last
    // triangle fails on the UV side alone.
    allPositions.push_back({5, 5, 5});
    const std::vector<std::uint32_t> triangles = {0, 1, 2, 6, 7, 8, 0, 0, 1, 3, 4, 5, 0, 1, 9};

    const std::vector<float> stretch =
        UVTools::calculateStretch(allPositions.data(), allPositions.size(), uvs.data(), uvs.size(), triangles);
    ASSERT_EQ(stretch.size(), 5u);
    EXPECT_NEAR(stretch[0], 0.0f, 1e-2f);
    // The square root of 0.75 is about 0.8660, and its cube about 0.6495, the rounded figure
    // checked next.
    EXPECT_NEAR(stretch[1], std::pow(std::sqrt(0.75f), 3.0f), 1e-5f);
    EXPECT_NEAR(stretch[1], 0.6495f, 1e-4f);
    EXPECT_EQ(stretch[2], 1.0f);
    EXPECT_EQ(stretch[3], 1.0f);
    EXPECT_EQ(stretch[4], 1.0f);
}

TEST(Stretch, ListLengths)
{
    const glm::vec3 p[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const glm::vec2 uv[3] = {{0, 0}, {1, 0}, {0, 1}};
    // Five indices are not whole triangles: the list is refused as a whole, and the first,
    // complete triangle gets no value either.
    EXPECT_TRUE(UVTools::calculateStretch(p, 3, uv, 3, {0, 1, 2, 0, 1}).empty());
    EXPECT_TRUE(UVTools::calculateStretch(p, 3, uv, 3, {0, 1}).empty());
    // Whole triangles without positions keep one entry each, set to 1, so the result still lines
    // up with the triangle list.
    EXPECT_EQ(UVTools::calculateStretch(p, 0, uv, 3, {0, 1, 2, 0, 1, 2}), (std::vector<float>{1.0f, 1.0f}));
    EXPECT_EQ(UVTools::calculateStretch(p, 3, uv, 0, {0, 1, 2}), (std::vector<float>{1.0f}));
    EXPECT_EQ(UVTools::calculateStretch(p, 3, uv, 3, {0, 1, 2}).size(), 1u);
}
