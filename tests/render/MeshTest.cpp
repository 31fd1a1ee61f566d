/*
 * Checks the CPU side of a mesh, namely its bounds, its identity on copy and move, and the tables
 * that turn engine types into GL constants. The bounds are derived from the position stream when
 * it is set, and other streams or indices leave them alone. No GL context is needed, as just
 * constant values are compared.
 */
#include <quilm3d/Mesh.h>

#include "support/Shapes.h"

#include <QOpenGLFunctions_3_3_Core>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace quilm3d;

std::vector<glm::vec3> unitCube()
{
    return gltest::boxCorners(glm::vec3(-0.5f), glm::vec3(0.5f));
}

void setPositions(Mesh& mesh, const std::vector<glm::vec3>& points)
{
    // The size is given in bytes and the layout as three floats per vertex. The list must not be
    // empty, because element 0 is accessed.
    mesh.setDataBuffer(DataStream::Position, &points[0].x, points.size() * sizeof(glm::vec3), Type::Float, 3);
}

TEST(MeshBounds, FollowThePositionsOnly)
{
    Mesh mesh;
    setPositions(mesh, unitCube());
    EXPECT_EQ(mesh.getAABB().min, glm::vec3(-0.5f));
    EXPECT_EQ(mesh.getAABB().max, glm::vec3(0.5f));
    EXPECT_EQ(mesh.getBoundingSphere().center, glm::vec3(0.f));
    // The sphere reaches the corners of the cube, so its radius is half the space diagonal.
    EXPECT_FLOAT_EQ(mesh.getBoundingSphere().radius, std::sqrt(3.f) / 2);

    // The value 7 lies far outside the box, and the indices use three of the eight corners, so
    // either one affecting the bounds would be noticed.
    const std::vector<glm::vec2> uvs(8, glm::vec2(7.f));
    mesh.setDataBuffer(DataStream::Texcoord0, &uvs[0].x, uvs.size() * sizeof(glm::vec2), Type::Float, 2);
    mesh.setIndices({0, 1, 2});
    EXPECT_EQ(mesh.getAABB().max, glm::vec3(0.5f));

    // New positions replace the old bounds instead of extending them. The centre is the middle of
    // the box: (-1 + 1) / 2, (0 + 4) / 2, (3 + 5) / 2.
    setPositions(mesh, {{1, 2, 3}, {-1, 0, 5}, {0, 4, 4}});
    EXPECT_EQ(mesh.getAABB().min, glm::vec3(-1, 0, 3));
    EXPECT_EQ(mesh.getAABB().max, glm::vec3(1, 4, 5));
    EXPECT_EQ(mesh.getBoundingSphere().center, glm::vec3(0, 2, 4));
}

TEST(MeshBounds, EmptyPositionStreamGivesAZeroBox)
{
    Mesh mesh;
    // No points must not leave an inverted or infinite box behind.
    mesh.setDataBuffer(DataStream::Position, nullptr, 0, Type::Float, 3);
    EXPECT_EQ(mesh.getAABB().min, glm::vec3(0.f));
    EXPECT_EQ(mesh.getAABB().max, glm::vec3(0.f));
    EXPECT_EQ(mesh.getBoundingSphere().radius, 0.f);
}

TEST(MeshIdentity, CopyIsNewGeometryMoveKeepsTheId)
{
    Mesh original;
    setPositions(original, unitCube());
    original.setIndices({0, 1, 2});
    const uuids::uuid id = original.getUuid();

    const Mesh copy(original);
    // A copy has equal contents but counts as separate geometry, so anything keyed by the id
    // treats the two as different meshes.
    EXPECT_NE(copy.getUuid(), id);
    EXPECT_EQ(copy.getDataBuffer(DataStream::Position), original.getDataBuffer(DataStream::Position));
    EXPECT_EQ(copy.getIndices(), original.getIndices());
    EXPECT_EQ(copy.getDataBufferDesc(DataStream::Position).components, 3);

    const Mesh moved(std::move(original));
    EXPECT_EQ(moved.getUuid(), id);
    EXPECT_TRUE(moved.hasDataBuffer(DataStream::Position));
    EXPECT_FALSE(moved.hasDataBuffer(DataStream::Normal));
}

TEST(TypeTables, ResolveToOpenGLConstants)
{
    const std::pair<Type, GLenum> components[] = {
        {Type::Float, GL_FLOAT},          {Type::UnsignedInt, GL_UNSIGNED_INT},   {Type::Int, GL_INT},
        {Type::UnsignedShort, GL_UNSIGNED_SHORT}, {Type::Short, GL_SHORT}, {Type::UnsignedByte, GL_UNSIGNED_BYTE},
        {Type::Byte, GL_BYTE},
    };
    for (const auto& [type, gl] : components)
        EXPECT_EQ(resolveType(type), gl) << static_cast<int>(type);
    // A component type outside the table gives 0, whereas an unknown texel type ends the process,
    // as the death test below shows.
    EXPECT_EQ(resolveType(static_cast<Type>(7)), 0u);

    const std::pair<int, GLenum> texels[] = {
        {0, GL_UNSIGNED_BYTE}, {1, GL_BYTE},  {2, GL_UNSIGNED_SHORT}, {3, GL_SHORT}, {4, GL_UNSIGNED_INT},
        {5, GL_INT},           {6, GL_HALF_FLOAT}, {7, GL_FLOAT}, {10, GL_UNSIGNED_SHORT_5_6_5},
        {12, GL_UNSIGNED_SHORT_4_4_4_4}, {14, GL_UNSIGNED_SHORT_5_5_5_1}, {16, GL_UNSIGNED_INT_8_8_8_8},
        {18, GL_UNSIGNED_INT_10_10_10_2},
    };
    for (const auto& [value, gl] : texels)
        EXPECT_EQ(resolveDataType(static_cast<DataType>(value)), gl) << value;
}

TEST(TypeTablesDeathTest, TexelTypeWithoutEntryEndsTheProcess)
{
    // This style runs the test binary again for the child process, which is more dependable than a
    // bare fork when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int value : {8, 9, 11, 13, 15, 17})
        EXPECT_DEATH(resolveDataType(static_cast<DataType>(value)), "") << value;
}

} // namespace
