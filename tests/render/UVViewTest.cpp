// UV view line meshes, tile guides and the UV camera, on documents built in memory (no GL needed).
#include "support/DocumentFixture.h"
#include "support/MeshStreams.h"

#include <UVCamera.h>
#include <UVLoader.h>

#include <quilm3d/Mesh.h>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <chrono>
#include <future>

using docfixture::Channel;
using docfixture::Object;

namespace {

std::vector<glm::vec3> positionsOf(const quilm3d::Mesh& mesh)
{
    return meshstreams::read<glm::vec3>(mesh, quilm3d::DataStream::Position);
}

// A triangle followed by a quad, with channel 1 numbering its UVs 0..2 and 4..7 (UV 3 unused).
Object triangleAndQuad()
{
    // The seven corners split into 3 + 4 by polygonSizes, and the quad's corners 3..6 are cut into
    // two triangles along the diagonal 3-5. That diagonal is what the line mesh must not show.
    Object object;
    object.name = "Cube";
    object.corners = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {2, 1, 0}};
    object.polygonSizes = {3, 4};
    object.triangles = {0, 1, 2, 3, 4, 5, 3, 5, 6};
    Channel channel;
    channel.number = 1;
    // Each UV takes three floats. The first is a tenth of the UV's number, so a position read back
    // from a mesh tells which UV it came from; the third is nonzero, so a test can see that it is
    // flattened to 0.
    for (int i = 0; i < 8; ++i)
        channel.uvs.insert(channel.uvs.end(), {0.1f * static_cast<float>(i), 0.5f, 0.25f});
    // One entry per corner, in polygon order. Skipping UV 3 makes UV numbers and corner numbers
    // differ from the quad on, so a mesh that mixed the two up would fail.
    channel.indices = {0, 1, 2, 4, 5, 6, 7};
    object.channels = {channel};
    return object;
}

} // namespace

TEST(UVMapName, ChannelNameThenObjectNameThenNumber)
{
    // A channel name is used alone, without the number. Without one the object name gets the
    // number as suffix, and "UV" stands in when both names are empty.
    EXPECT_EQ(UVLoader::getMapName("Cube", "", 2), "Cube_2");
    EXPECT_EQ(UVLoader::getMapName("Cube", "lightmap", 2), "lightmap");
    EXPECT_EQ(UVLoader::getMapName("", "", 0), "UV_0");
}

TEST(UVLineMesh, EdgesPerPolygonWithClosingEdgeOverEveryUV)
{
    const auto scene = docfixture::makeDocument({triangleAndQuad()});
    std::string name;
    const auto mesh = UVLoader::createUVMesh(scene, 0, 1, name);
    EXPECT_EQ(name, "Cube_1");
    // The pairs are UV numbers, not corner numbers: 0-1, 1-2, 2-0 for the triangle, then 4-5, 5-6,
    // 6-7, 7-4 for the quad. Seven edges make 14 indices, and the quad's diagonal is absent.
    const std::vector<std::uint32_t> expected{0, 1, 1, 2, 2, 0, 4, 5, 5, 6, 6, 7, 7, 4};
    EXPECT_EQ(mesh->getIndices(), expected);
    const auto points = positionsOf(*mesh);
    ASSERT_EQ(points.size(), 8u); // every UV, also the unused one
    // Keeping unused UVs as points lets the channel's indices serve unchanged as mesh indices. UV
    // 7 has u = 0.1 * 7, and its third float 0.25 becomes z = 0.
    EXPECT_EQ(points[7], glm::vec3(0.7f, 0.5f, 0.f));
}

TEST(UVLineMesh, MissingOrEmptyChannelsGiveEmptyMeshes)
{
    Object noData = docfixture::quad("Plane");
    noData.channels = {Channel{3, "named", {}, {}}};
    const auto scene = docfixture::makeDocument({noData});

    // A preset value shows whether the call wrote the name at all; an empty string could not tell
    // "left alone" from "set to empty".
    std::string name = "unchanged";
    auto mesh = UVLoader::createUVMesh(scene, 0, 3, name);
    EXPECT_EQ(name, "named"); // the instance still gets its name
    EXPECT_TRUE(mesh->getIndices().empty());
    EXPECT_FALSE(mesh->hasDataBuffer(quilm3d::DataStream::Position));

    // The document has one object, so object 1 does not exist; object 0 exists but was given no
    // channel 8. Neither yields a name, unlike the channel above that exists without data.
    for (const auto& [object, channel] : {std::pair{1u, 0u}, std::pair{0u, 8u}}) {
        name = "unchanged";
        mesh = UVLoader::createUVMesh(scene, object, channel, name);
        EXPECT_EQ(name, "unchanged");
        EXPECT_TRUE(mesh->getIndices().empty());
    }
}

// Broken channels from files or hostile peers: nothing is read outside the lists.
TEST(UVLineMesh, MalformedChannelsAreDroppedNotRead)
{
    struct Case {
        const char* what;
        std::vector<float> uvs;
        std::vector<std::uint32_t> indices;
        std::vector<std::uint32_t> expected;
    };
    // Twelve floats are four whole UVs, so indices 0..3 are valid for the quad's four corners.
    const std::vector<float> fourUVs(12, 0.5f);
    // An empty expectation means the quad was dropped as a whole, not drawn with the edges that
    // were still valid. Eleven floats hold only three whole UVs, so index 3 has none. The huge
    // index becomes 0 when 1 is added in 32 bits, so a bounds check written as index + 1 <= count
    // would let it through.
    const std::vector<Case> cases{
        {"index list shorter than the corners", fourUVs, {0, 1, 2}, {}},
        {"no indices at all", fourUVs, {}, {}},
        {"index past the UVs", fourUVs, {0, 1, 2, 9}, {}},
        {"huge index", fourUVs, {0, 0xffffffffu, 2, 3}, {}},
        {"UV list cut inside a record", std::vector<float>(11, 0.5f), {0, 1, 2, 3}, {}},
        {"longer index list is fine", fourUVs, {0, 1, 2, 3, 3}, {0, 1, 1, 2, 2, 3, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object object = docfixture::quad("Q");
        object.channels = {Channel{0, "", c.uvs, c.indices}};
        const auto scene = docfixture::makeDocument({object});
        std::string name;
        const auto mesh = UVLoader::createUVMesh(scene, 0, 0, name);
        EXPECT_EQ(mesh->getIndices(), c.expected);
    }

    // One bad polygon leaves the good ones.
    Object two = triangleAndQuad();
    // Corner 5 is the quad's third corner. With eight UVs the last valid index is 7, so 8 is the
    // first one past the end, and the whole quad goes while the triangle stays.
    two.channels[0].indices[5] = 8;
    const auto scene = docfixture::makeDocument({two});
    std::string name;
    const auto mesh = UVLoader::createUVMesh(scene, 0, 1, name);
    EXPECT_EQ(mesh->getIndices(), (std::vector<std::uint32_t>{0, 1, 1, 2, 2, 0}));
}

TEST(UVLineMesh, WaitsForThePackingJobsLockOnTheChannel)
{
    const auto scene = docfixture::makeDocument({triangleAndQuad()});
    UVChannelStorage& channel = docfixture::record(scene, 0).uvChannels[1];
    // The test plays the packing job: it holds the channel's lock while another thread asks for
    // the mesh.
    channel.lock();
    // The async policy is needed: a deferred task would not start by itself, and wait_for would
    // then report deferred instead of timeout.
    auto reading = std::async(std::launch::async, [&] {
        std::string name;
        return UVLoader::createUVMesh(scene, 0, 1, name)->getIndices().size();
    });
    // This has to stay an EXPECT. An ASSERT would return with the channel still locked, and the
    // future's destructor would then wait forever for the blocked reader.
    EXPECT_EQ(reading.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    // What the job wrote under the lock is what the view gets.
    channel.currentIndices = {0, 1, 2, 0, 1, 2, 3};
    channel.unlock();
    EXPECT_EQ(reading.get(), 14u);
}

TEST(UVTileGuides, VerticalsThenHorizontalsAsLinePairs)
{
    auto mesh = UVLoader::createGuideMesh(1, 1);
    // Each vertical runs upwards and each horizontal runs to the right. One tile has two of each,
    // so four lines with two points of their own and indices that simply count up.
    const std::vector<glm::vec3> one{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0},
                                     {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    EXPECT_EQ(positionsOf(*mesh), one);
    EXPECT_EQ(mesh->getIndices(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));

    mesh = UVLoader::createGuideMesh(3, 2);
    const auto points = positionsOf(*mesh);
    // Three by two tiles have 3 + 1 verticals and 2 + 1 horizontals: seven lines, 14 points.
    // Points 0..7 are the verticals, 8..13 the horizontals.
    ASSERT_EQ(points.size(), 14u);
    EXPECT_EQ(points[7], glm::vec3(3, 2, 0));  // last vertical ends at the top right
    EXPECT_EQ(points[8], glm::vec3(0, 0, 0));  // first horizontal
    EXPECT_EQ(points[13], glm::vec3(3, 2, 0));
    EXPECT_EQ(mesh->getIndices().size(), 14u);
}

TEST(UVCameraTest, StartsAboveTheFirstTileLookingDown)
{
    UVCamera camera;
    EXPECT_EQ(camera.getEye(), glm::vec3(0.5f, 0.5f, 1.f));
    EXPECT_FLOAT_EQ(camera.getFovDegrees(), 60.f);
    const glm::mat4 expected = glm::lookAt(glm::vec3(0.5f, 0.5f, 1.f), glm::vec3(0.5f, 0.5f, 0.f), glm::vec3(0, 1, 0));
    EXPECT_EQ(camera.getLookAt(), expected);
    EXPECT_FALSE(camera.testDirty());
    EXPECT_NEAR(camera.getUp().y, 1.f, 1e-6f);
}

TEST(UVCameraTest, PanStaysWithinTheTileExtent)
{
    UVCamera camera;
    camera.setPanLimits({2.f, 1.f});
    // The press point identifies the drag. Calls with the same one belong together, and each
    // passes the whole distance from the press, not the step since the last call.
    const glm::vec2 press{10.f, 10.f};
    camera.pan({5.f, 5.f}, press);
    EXPECT_EQ(camera.getOffset(), glm::vec3(0.f)); // the first call of a drag only records it
    camera.pan({-0.1f, 0.f}, press);
    // Distances are fractions of the view height, so k turns them into UV units: 2 * tan(30
    // degrees) is about 1.155, and a drag of 0.1 moves the view by about 0.115.
    const float k = 2.f * std::tan(60.f * 3.14159265f / 360.f); // visible height at distance 1
    EXPECT_NEAR(camera.getOffset().x, 0.1f * k, 1e-5f); // the layout follows the mouse
    camera.pan({50.f, -50.f}, press); // a long drag right and up drags the view to the lower left
    EXPECT_FLOAT_EQ(camera.getOffset().x, -0.5f);
    EXPECT_FLOAT_EQ(camera.getOffset().y, -0.5f);
    camera.pan({-50.f, 50.f}, press);
    // The eye is the offset plus 0.5, so limits of 2 by 1 keep the eye within 0..2 and 0..1, which
    // is an offset of -0.5..1.5 and -0.5..0.5.
    EXPECT_FLOAT_EQ(camera.getOffset().x, 1.5f);
    EXPECT_FLOAT_EQ(camera.getOffset().y, 0.5f);

    UVCamera unlimited; // no channel shown yet: the view centre goes to (0, 0)
    unlimited.pan({0.f, 0.f}, press);
    unlimited.pan({-3.f, 3.f}, press);
    EXPECT_EQ(glm::vec2(unlimited.getEye()), glm::vec2(0.f));
}

TEST(UVCameraTest, PanLimitsHaveAFloorAndPullTheViewBack)
{
    UVCamera camera;
    camera.setPanLimits({2.f, 2.f});
    camera.pan({0.f, 0.f}, {1.f, 1.f});
    // Dividing the wanted 0.8 by the visible height gives the drag that moves the offset by
    // exactly that much.
    camera.pan({-0.8f / (2.f * std::tan(60.f * 3.14159265f / 360.f)), 0.f}, {1.f, 1.f});
    ASSERT_NEAR(camera.getOffset().x, 0.8f, 1e-5f);
    // The width 0.2 is raised to the floor of 0.5 while 3 is kept. The old offset 0.8 no longer
    // fits, and the view ends at -0.5, where the eye's x is 0.
    camera.setPanLimits({0.2f, 3.f});
    EXPECT_EQ(camera.getPanLimits(), glm::vec2(0.5f, 3.f));
    EXPECT_NEAR(camera.getOffset().x, -0.5f, 1e-5f);
}

TEST(UVCameraTest, ZoomByFieldOfViewWithinLimits)
{
    UVCamera camera;
    // A step of 120 changes the field of view by 7.5 degrees, one degree per 16 units. A new press
    // point starts a new drag from the current value, and unlike a pan its first call already
    // counts.
    camera.scale({0.f, -120.f}, {7.f, 0.f}); // one wheel step, negated
    EXPECT_FLOAT_EQ(camera.getFovDegrees(), 52.5f);
    camera.scale({0.f, -120.f}, {8.f, 0.f});
    EXPECT_FLOAT_EQ(camera.getFovDegrees(), 45.f);
    // 10000 units would be 625 degrees, so both directions run into the limits of 1 and 175.
    camera.scale({0.f, -10000.f}, {9.f, 0.f});
    EXPECT_FLOAT_EQ(camera.getFovDegrees(), 1.f);
    camera.scale({0.f, 10000.f}, {9.f, 0.f}); // same drag: from its start value
    EXPECT_FLOAT_EQ(camera.getFovDegrees(), 175.f);
    EXPECT_TRUE(camera.testDirty());
}
