#pragma once

#include "Mesh.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

namespace quilm3d {

// One Mesh on the GPU: a vertex array with one vertex buffer per stream (attribute location = stream)
// and one element buffer. `update` uploads whatever changed in the Mesh, whole streams at a time, and
// costs one flag test when nothing did. Made and drawn only while a context is current.
class RenderMesh {
public:
    RenderMesh();
    explicit RenderMesh(std::shared_ptr<Mesh> mesh);
    ~RenderMesh();
    RenderMesh(const RenderMesh&) = delete;
    RenderMesh& operator=(const RenderMesh&) = delete;

    void update();
    void bind() const;
    // Empty without a Mesh, else the number of indices.
    std::optional<std::uint32_t> getIndicesCount() const;
    Mesh* getGeoMesh() const { return geoMesh.get(); }

private:
    void createOpenGLBuffers();

    std::shared_ptr<Mesh> geoMesh;
    std::map<DataStream, std::uint32_t> vbos;
    std::uint32_t vao = 0;
    std::uint32_t ebo = 0;
};

} // namespace quilm3d
