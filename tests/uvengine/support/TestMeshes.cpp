/*
 * Builds polygon meshes as flat arrays and shows them to the packer through raw pointers. Vertices
 * are added first, then polygons that name them by index. Geometry and UV indices run in parallel,
 * corner by corner, and polygonDegrees tells where each polygon ends. Since a view points into the
 * vectors and copies their sizes, it has to be made after the last vertex or polygon is added.
 */
#include "TestMeshes.h"

#include <random>

namespace uvtest {

StrandelLib::SimpleLibObject TestObject::View()
{
    StrandelLib::SimpleLibObject object{};
    object.geoVertices = geoVertices.data();
    object.numGeoVertices = GeoVertexCount();
    object.geoIndices = geoIndices.data();
    object.numGeoIndices = static_cast<uint32_t>(geoIndices.size());
    object.polygonDegrees = polygonDegrees.data();
    object.numPolygons = PolygonCount();
    object.lockedPolygons = lockedPolygons.data();
    object.numLockedPolygons = static_cast<uint32_t>(lockedPolygons.size());
    object.uvVertices = uvVertices.data();
    object.numUVVertices = UVVertexCount();
    object.uvIndices = uvIndices.data();
    // The library gets the addresses of the result variables, so what it stores there lands in
    // this object and outlives the view.
    object.resultVertices = &resultVertices;
    object.numResultVertices = &numResultVertices;
    object.resultIndices = &resultIndices;
    return object;
}

uint32_t TestObject::AddGeoVertex(double x, double y, double z)
{
    geoVertices.insert(geoVertices.end(), {x, y, z});
    // Counted after the insert, so the new vertex is the last one: the first vertex of an empty
    // object gets index 0.
    return GeoVertexCount() - 1;
}

uint32_t TestObject::AddUVVertex(double u, double v)
{
    // The third value, w, is only there to keep three doubles per vertex, which UVVertexCount()
    // relies on when it divides by 3.
    uvVertices.insert(uvVertices.end(), {u, v, 0.0});
    return UVVertexCount() - 1;
}

void TestObject::AddPolygon(const std::vector<std::array<double, 3>>& positions,
                            const std::vector<std::array<double, 2>>& uvs)
{
    std::vector<uint32_t> geo;
    std::vector<uint32_t> uv;
    // uvs needs at least as many entries as positions, since both are read with the same unchecked
    // index.
    for (size_t i = 0; i < positions.size(); ++i) {
        geo.push_back(AddGeoVertex(positions[i][0], positions[i][1], positions[i][2]));
        uv.push_back(AddUVVertex(uvs[i][0], uvs[i][1]));
    }
    AddPolygonIndices(geo, uv);
}

void TestObject::AddPolygonIndices(const std::vector<uint32_t>& geo, const std::vector<uint32_t>& uv)
{
    geoIndices.insert(geoIndices.end(), geo.begin(), geo.end());
    uvIndices.insert(uvIndices.end(), uv.begin(), uv.end());
    // One degree serves both index lists, so geo and uv must be equally long; otherwise the UV
    // corners of later polygons would shift against their geometry.
    polygonDegrees.push_back(static_cast<uint32_t>(geo.size()));
}

void AddGridChart(TestObject& object, uint32_t columns, uint32_t rows, double quadSize, double uvScale,
                  double uvOffsetU, double uvOffsetV, double zOffset)
{
    // Both bases are read before anything is added. After a first 4 x 4 chart they are 25, so the
    // second chart's polygons refer to its own vertices and the two charts stay separate.
    const uint32_t geoBase = object.GeoVertexCount();
    const uint32_t uvBase = object.UVVertexCount();
    for (uint32_t j = 0; j <= rows; ++j) {
        for (uint32_t i = 0; i <= columns; ++i) {
            object.AddGeoVertex(i * quadSize, j * quadSize, zOffset);
            object.AddUVVertex(uvOffsetU + i * uvScale, uvOffsetV + j * uvScale);
        }
    }
    // Each row has columns + 1 corners. With 4 columns, corner (1, 2) is 2 * 5 + 1 = 11, matching
    // the order in which the loops above added the vertices.
    auto corner = [&](uint32_t i, uint32_t j) { return j * (columns + 1) + i; };
    for (uint32_t j = 0; j < rows; ++j) {
        for (uint32_t i = 0; i < columns; ++i) {
            // Goes around the quad, not row by row: with 4 columns the first quad is 0, 1, 6, 5.
            const std::vector<uint32_t> local = {corner(i, j), corner(i + 1, j), corner(i + 1, j + 1),
                                                 corner(i, j + 1)};
            std::vector<uint32_t> geo;
            std::vector<uint32_t> uv;
            for (uint32_t c : local) {
                geo.push_back(geoBase + c);
                uv.push_back(uvBase + c);
            }
            object.AddPolygonIndices(geo, uv);
        }
    }
}

TestObject MakeQuadGrid(uint32_t columns, uint32_t rows, double uvScale, double uvOffsetU, double uvOffsetV)
{
    TestObject object;
    AddGridChart(object, columns, rows, 1.0, uvScale, uvOffsetU, uvOffsetV);
    return object;
}

TestObject MakeCube()
{
    TestObject object;
    // x runs fastest and z slowest, which is the numbering v() below computes: corner (1, 0, 1) is
    // vertex 5. Changing the loop order would break the faces.
    for (int z = 0; z < 2; ++z)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                object.AddGeoVertex(x, y, z);
    auto v = [](int x, int y, int z) { return static_cast<uint32_t>(z * 4 + y * 2 + x); };
    // Faces wound counter-clockwise seen from outside.
    const std::vector<std::vector<uint32_t>> faces = {
        {v(0, 0, 0), v(0, 1, 0), v(1, 1, 0), v(1, 0, 0)},  // -z
        {v(0, 0, 1), v(1, 0, 1), v(1, 1, 1), v(0, 1, 1)},  // +z
        {v(0, 0, 0), v(1, 0, 0), v(1, 0, 1), v(0, 0, 1)},  // -y
        {v(0, 1, 0), v(0, 1, 1), v(1, 1, 1), v(1, 1, 0)},  // +y
        {v(0, 0, 0), v(0, 0, 1), v(0, 1, 1), v(0, 1, 0)},  // -x
        {v(1, 0, 0), v(1, 1, 0), v(1, 1, 1), v(1, 0, 1)},  // +x
    };
    for (size_t f = 0; f < faces.size(); ++f) {
        // Each face is 0.1 wide and starts 0.15 after the one before, which leaves gaps of 0.05;
        // the sixth spans u = 0.75 to 0.85.
        const double u0 = 0.15 * static_cast<double>(f);
        // A braced list is evaluated from left to right, so the UV vertices are created in corner
        // order.
        std::vector<uint32_t> uv = {object.AddUVVertex(u0, 0.0), object.AddUVVertex(u0 + 0.1, 0.0),
                                    object.AddUVVertex(u0 + 0.1, 0.1), object.AddUVVertex(u0, 0.1)};
        object.AddPolygonIndices(faces[f], uv);
    }
    return object;
}

TestObject MakeRandomCharts(uint32_t seed, uint32_t charts, uint32_t quadsPerSide)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> size(0.05, 0.3);
    // A chart is at most 0.3 wide and starts at 0.7 at most, so it stays within the unit square,
    // though charts may overlap each other there.
    std::uniform_real_distribution<double> position(0.0, 0.7);
    std::uniform_real_distribution<double> surface(0.5, 2.0);
    TestObject object;
    for (uint32_t c = 0; c < charts; ++c) {
        const double uvSide = size(random);
        // Both sides are divided by quadsPerSide, which must not be 0, so the chart's size does
        // not depend on how finely it is split. The z offset c puts each chart in a plane of its
        // own.
        AddGridChart(object, quadsPerSide, quadsPerSide, surface(random) / quadsPerSide, uvSide / quadsPerSide,
                     position(random), position(random), static_cast<double>(c));
    }
    return object;
}

StrandelLib::StrandelLibOptions DefaultOptions()
{
    StrandelLib::StrandelLibOptions options{};
    options.width = 1024;
    options.height = 1024;
    options.padding = 2.0;
    options.density = 0.0;
    options.packMode = 0;
    options.combine = false;
    options.rotation = 1;
    options.preRotate = false;
    options.fullRotation = false;
    options.rescale = false;
    options.tilesX = 1;
    options.tilesY = 1;
    options.progressCallback = nullptr;
    options.statusCallback = nullptr;
    return options;
}

TestObject MakeCopiesSharingOneUVLayout(uint32_t copies)
{
    TestObject object;
    // The shared UV vertices come first and only once, so they have the indices 0 to 24 and need
    // no base.
    for (uint32_t j = 0; j <= 4; ++j)
        for (uint32_t i = 0; i <= 4; ++i)
            object.AddUVVertex(0.1 + 0.02 * i, 0.1 + 0.02 * j);
    for (uint32_t c = 0; c < copies; ++c) {
        const uint32_t base = object.GeoVertexCount();
        for (uint32_t j = 0; j <= 4; ++j)
            for (uint32_t i = 0; i <= 4; ++i)
                object.AddGeoVertex(i, j, 2.0 * c);
        for (uint32_t j = 0; j < 4; ++j)
            for (uint32_t i = 0; i < 4; ++i) {
                // The lower left corner in rows of 5: i = 1, j = 2 gives k = 11 and the quad 11,
                // 12, 17, 16. Only the geometry indices get base added, so all copies use the same
                // UV indices.
                const uint32_t k = j * 5 + i;
                object.AddPolygonIndices({base + k, base + k + 1, base + k + 6, base + k + 5}, {k, k + 1, k + 6, k + 5});
            }
    }
    return object;
}

} // namespace uvtest
