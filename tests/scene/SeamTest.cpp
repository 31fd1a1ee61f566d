#include <algorithm>

#include <gtest/gtest.h>

#include <ActiveSceneState.h>
#include <UVTools.h>

#include "SceneFixtures.h"

namespace {

using Seams = std::vector<UVTools::SeamEdge>;

Seams sorted(Seams seams)
{
    std::sort(seams.begin(), seams.end());
    return seams;
}

// Two triangles over the unit square, stored per corner as a render mesh stores them.
const std::vector<glm::vec3> squareCorners = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
const std::vector<std::uint32_t> cornerList = {0, 1, 2, 3, 4, 5};

} // namespace

TEST(Seams, SingleTriangleIsAllBorder)
{
    const std::vector<glm::vec3> positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const std::vector<glm::vec2> uvs = {{0, 0}, {1, 0}, {0, 1}};
    Seams seams;
    UVTools::getSeams(positions.data(), positions.size(), uvs.data(), uvs.size(), {0, 1, 2}, seams);
    EXPECT_EQ(seams, (Seams{{0, 1}, {1, 2}, {2, 0}}));
}

TEST(Seams, CoincidingCornersAreWeldedBeforeTheQuery)
{
    // Shared UVs along the diagonal: one chart, the diagonal is no seam.
    const std::vector<glm::vec2> joined = {{0, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 1}};
    Seams seams;
    UVTools::getSeams(squareCorners.data(), squareCorners.size(), joined.data(), joined.size(), cornerList, seams);
    EXPECT_EQ(sorted(seams), (Seams{{0, 1}, {2, 0}, {4, 5}, {5, 3}}));

    // The second triangle's UVs moved away: the diagonal becomes a seam on both sides.
    const std::vector<glm::vec2> split = {{0, 0}, {1, 0}, {0, 1}, {2, 1}, {3, 0}, {3, 1}};
    seams.clear();
    UVTools::getSeams(squareCorners.data(), squareCorners.size(), split.data(), split.size(), cornerList, seams);
    EXPECT_EQ(sorted(seams), (Seams{{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}}));
}

TEST(Seams, OutputIsAppendedAndEmptyOrBrokenInputAddsNothing)
{
    const std::vector<glm::vec2> uvs = {{0, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 1}};
    Seams seams{{77, 78}};
    UVTools::getSeams(squareCorners.data(), squareCorners.size(), uvs.data(), 0, cornerList, seams);
    UVTools::getSeams(squareCorners.data(), squareCorners.size(), nullptr, 6, cornerList, seams);
    EXPECT_EQ(seams, (Seams{{77, 78}}));

    // An index past the arrays, or a list that is not whole triangles, reaches no engine read.
    UVTools::getSeams(squareCorners.data(), squareCorners.size(), uvs.data(), uvs.size(), {0, 1, 6}, seams);
    UVTools::getSeams(squareCorners.data(), squareCorners.size(), uvs.data(), uvs.size(), {0, 1, 2, 3}, seams);
    UVTools::getSeams(nullptr, 0, uvs.data(), uvs.size(), {0, 1, 2}, seams);
    EXPECT_EQ(seams, (Seams{{77, 78}}));

    UVTools::getSeams(squareCorners.data(), squareCorners.size(), uvs.data(), uvs.size(), cornerList, seams);
    ASSERT_EQ(seams.size(), 5u);
    EXPECT_EQ(seams.front(), (UVTools::SeamEdge{77, 78}));
}

TEST(Seams, ObjectOfTheShownSceneInTheShownChannel)
{
    const uuids::uuid scene = scenetest::makeScene(2);
    MeshDataStorage& quad = SceneStorage::get().getMeshStorage(scene, 1);
    quad.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    quad.polygonVertexIndices = {0, 1, 2, 3};
    quad.polygonSizes = {4};
    scenetest::fillChannel(quad.uvChannels[2], {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {0, 1, 2, 3});
    ActiveSceneState& active = ActiveSceneState::get();
    active.setActiveSceneId(scene);
    active.setActiveUVMap(2);

    Seams seams;
    UVTools::getSeams(1, seams);
    ASSERT_EQ(seams.size(), 4u);  // the quad's outline; the inner diagonal is no seam
    for (const auto& [from, to] : seams) {
        EXPECT_LT(from, 6u);
        EXPECT_LT(to, 6u);
    }

    // Nothing for a channel without data, a missing object, a channel number out of range, or
    // UV indices that do not match the corners.
    seams.clear();
    active.setActiveUVMap(3);
    UVTools::getSeams(1, seams);
    active.setActiveUVMap(9);
    UVTools::getSeams(1, seams);
    active.setActiveUVMap(2);
    UVTools::getSeams(5, seams);
    UVTools::getSeams(0, seams);
    quad.uvChannels[2].currentIndices = {0, 1, 2};
    UVTools::getSeams(1, seams);
    quad.uvChannels[2].currentIndices = {0, 1, 2, 9};
    UVTools::getSeams(1, seams);
    EXPECT_TRUE(seams.empty());

    active.setActiveSceneId(uuids::uuid());
    active.setActiveUVMap(0);
    SceneStorage::get().discardScene(scene);
}
