// The render mesh of one document object: one vertex per polygon corner with position, normal and the
// first channel's UV. Indices from the document are checked once here, so nothing later reads past a
// list on the CPU or fetches an undefined vertex on the GPU.
#include <FileIO.h>
#include <SafeLog.h>

#include <quilm3d/Mesh.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace {

// Valid corners point at a stored position; the others stay at the origin and their triangles go.
std::vector<glm::vec3> cornerPositions(const MeshDataStorage& object, std::vector<bool>& valid)
{
    const std::size_t n = object.positions.size();
    std::vector<glm::vec3> corners(n, glm::vec3(0.f));
    valid.assign(n, false);
    for (std::size_t k = 0; k < n && k < object.polygonVertexIndices.size(); ++k) {
        const std::uint32_t index = object.polygonVertexIndices[k];
        if (index < n) {
            corners[k] = object.positions[index];
            valid[k] = true;
        }
    }
    return corners;
}

std::vector<std::uint32_t> validTriangles(const std::vector<std::uint32_t>& triangles, const std::vector<bool>& valid)
{
    std::vector<std::uint32_t> kept;
    kept.reserve(triangles.size());
    const auto usable = [&valid](std::uint32_t corner) { return corner < valid.size() && valid[corner]; };
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3)
        if (usable(triangles[t]) && usable(triangles[t + 1]) && usable(triangles[t + 2]))
            kept.insert(kept.end(), {triangles[t], triangles[t + 1], triangles[t + 2]});
    return kept;
}

// u, v per corner from the channel, or empty when the channel cannot give every corner one.
std::vector<float> cornerUVs(const MeshDataStorage& object, std::size_t corners)
{
    if (object.uvChannels.empty() || !object.uvChannels[0].hasData)
        return {};
    const UVChannelStorage& channel = object.uvChannels[0];
    const std::size_t numUVs = channel.currentUVs.size() / 3;
    if (channel.currentIndices.size() < corners) {
        safelog::warn("'{}': UV channel 0 has {} indices for {} corners; the mesh is shown without UVs.",
            object.name, channel.currentIndices.size(), corners);
        return {};
    }
    std::vector<float> uvs;
    uvs.reserve(corners * 2);
    for (std::size_t k = 0; k < corners; ++k) {
        const std::uint32_t index = channel.currentIndices[k];
        if (index >= numUVs) {
            safelog::warn("'{}': UV channel 0 refers to UV {} of {}; the mesh is shown without UVs.", object.name,
                index, numUVs);
            return {};
        }
        uvs.push_back(channel.currentUVs[3 * std::size_t{index}]);
        uvs.push_back(channel.currentUVs[3 * std::size_t{index} + 1]);
    }
    return uvs;
}

// Flat face normals per corner; corners of no triangle or of one without area get a unit normal all the
// same, since shaders normalise whatever they receive.
std::vector<glm::vec3> flatNormals(const std::vector<glm::vec3>& corners, const std::vector<std::uint32_t>& triangles)
{
    std::vector<glm::vec3> normals;
    FileIO::get().generateNormals(corners, triangles, normals);
    for (glm::vec3& normal : normals)
        if (normal == glm::vec3(0.f))
            normal = glm::vec3(0.f, 1.f, 0.f);
    return normals;
}

template <typename T>
void setStream(quilm3d::Mesh& mesh, quilm3d::DataStream stream, const std::vector<T>& values, int components)
{
    mesh.setDataBuffer(stream, reinterpret_cast<const float*>(values.data()), values.size() * sizeof(T),
        quilm3d::Type::Float, components);
}

} // namespace

std::shared_ptr<quilm3d::Mesh> FileIO::convertMesh(MeshDataStorage& object)
{
    const auto started = std::chrono::steady_clock::now();
    const std::size_t n = object.positions.size();

    std::vector<bool> valid;
    const std::vector<glm::vec3> corners = cornerPositions(object, valid);
    if (object.polygonVertexIndices.size() != n)
        safelog::warn("'{}' has {} polygon vertex indices for {} corners.", object.name,
            object.polygonVertexIndices.size(), n);
    const std::vector<std::uint32_t> triangles = validTriangles(object.triangleIndices, valid);
    if (triangles.size() != object.triangleIndices.size())
        safelog::warn("'{}': {} of {} triangle indices refer to missing corners or are left over; those "
                      "triangles are not shown.",
            object.name, object.triangleIndices.size() - triangles.size(), object.triangleIndices.size());

    auto mesh = std::make_shared<quilm3d::Mesh>();
    if (!corners.empty())
        setStream(*mesh, quilm3d::DataStream::Position, corners, 3);

    if (object.normals.size() == n && n > 0) {
        setStream(*mesh, quilm3d::DataStream::Normal, object.normals, 3);
    } else if (n > 0) {
        if (!object.normals.empty())
            safelog::warn("'{}' has {} normals for {} corners; flat normals are shown instead.", object.name,
                object.normals.size(), n);
        setStream(*mesh, quilm3d::DataStream::Normal, flatNormals(corners, triangles), 3);
    }

    std::vector<float> uvs = cornerUVs(object, n);
    if (uvs.empty())
        uvs.assign(n * 2, 0.f);
    setStream(*mesh, quilm3d::DataStream::Texcoord0, uvs, 2);

    mesh->setIndices(triangles);

    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    safelog::info("converting mesh {} for renderer took {} sec", object.name, elapsed.count());
    return mesh;
}
