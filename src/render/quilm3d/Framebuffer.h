#pragma once

#include "RenderTexture.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace quilm3d {

// An OpenGL framebuffer that owns its colour textures and an optional depth renderbuffer. Create it,
// attach colour textures (indices 0, 1, ...) and, where needed, depth, then `finalize`. Every
// attachment keeps the framebuffer's size through `resize`.
class Framebuffer {
public:
    Framebuffer(int samples, glm::ivec2 resolution);
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    // Attaches at GL_COLOR_ATTACHMENT0 + index and takes ownership; the framebuffer stays bound.
    // A texture with another sample count is logged and attached anyway.
    void attachColorTexture(int index, std::unique_ptr<RenderTexture> texture);
    // Depth (and, multisampled, stencil) storage at the framebuffer's size; the framebuffer stays bound.
    void attachRenderBuffer();
    // Makes the attached colour targets the draw buffers of the bound framebuffer.
    void finalize() const;
    bool checkReadiness() const;
    // Each side at least 1; nothing when the size is unchanged.
    void resize(glm::ivec2 size);
    void bind() const;
    void unbind() const;

    std::uint32_t getId() const { return id; }
    glm::ivec2 getResolution() const { return resolution; }
    int getSamples() const { return samples; }
    // The index-th attached texture in attachment order; an index out of range ends the process.
    RenderTexture* getColorAttachmentTexture(int index) const;

private:
    void allocateDepthStorage() const;

    std::vector<std::unique_ptr<RenderTexture>> colorAttachments;
    glm::ivec2 resolution;
    std::uint32_t depthRenderbuffer = 0;
    std::uint32_t id = 0;
    int samples;
    std::vector<std::uint32_t> drawBuffers;
};

} // namespace quilm3d
