/*
 * Copies a Mesh into OpenGL buffers and records their layout in a vertex array. The vertex array
 * and element buffer exist from construction, while vertex buffers are added as update meets new
 * streams. The Mesh's dirty flag triggers the upload, so update has to run before bind and the
 * draw call for a change to show.
 */
#include "RenderMesh.h"

#include "GLFunctions.h"

namespace quilm3d {

RenderMesh::RenderMesh()
{
    createOpenGLBuffers();
}

RenderMesh::RenderMesh(std::shared_ptr<Mesh> mesh) : geoMesh(std::move(mesh))
{
    createOpenGLBuffers();
}

RenderMesh::~RenderMesh()
{
    GLFunctions* f = currentGL();
    if (!f)
        return;
    f->glDeleteVertexArrays(1, &vao);
    for (auto& [stream, buffer] : vbos)
        f->glDeleteBuffers(1, &buffer);
    f->glDeleteBuffers(1, &ebo);
}

void RenderMesh::createOpenGLBuffers()
{
    GLFunctions& f = gl();
    f.glGenVertexArrays(1, &vao);
    f.glBindVertexArray(vao);
    f.glGenBuffers(1, &ebo);
    f.glBindVertexArray(0);
    f.glBindBuffer(GL_ARRAY_BUFFER, 0);
    f.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void RenderMesh::update()
{
    if (!geoMesh || !geoMesh->dataDirty)
        return;
    GLFunctions& f = gl();
    f.glBindVertexArray(vao);
    for (const auto& [stream, desc] : geoMesh->descriptors) {
        if (!desc.enabled)
            continue;
        // A stream gets its buffer name once; later updates refill the same buffer.
        auto [entry, added] = vbos.try_emplace(stream, 0u);
        if (added)
            f.glGenBuffers(1, &entry->second);
        const auto& bytes = geoMesh->buffers.at(stream);
        f.glBindBuffer(GL_ARRAY_BUFFER, entry->second);
        f.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_STATIC_DRAW);
        const auto location = static_cast<GLuint>(stream);
        f.glEnableVertexAttribArray(location);
        // The attribute remembers the buffer bound to GL_ARRAY_BUFFER at this moment, so the bind
        // above must come first. Stride 0 means tightly packed values.
        f.glVertexAttribPointer(location, desc.components, resolveType(desc.type), GL_FALSE, 0, nullptr);
    }
    const auto& indices = geoMesh->indices;
    if (!indices.empty()) {
        f.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        f.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                       indices.data(), GL_STATIC_DRAW);
    }
    // The flag lives in the Mesh, so a Mesh belongs with one RenderMesh: the first to update
    // clears it for any other.
    geoMesh->dataDirty = false;
    // The vertex array goes first because it stores the element buffer binding; clearing that
    // while it is still bound would detach the indices.
    f.glBindVertexArray(0);
    f.glBindBuffer(GL_ARRAY_BUFFER, 0);
    f.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void RenderMesh::bind() const
{
    gl().glBindVertexArray(vao);
}

std::optional<std::uint32_t> RenderMesh::getIndicesCount() const
{
    if (!geoMesh)
        return std::nullopt;
    return static_cast<std::uint32_t>(geoMesh->indices.size());
}

} // namespace quilm3d
