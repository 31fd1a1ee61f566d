#pragma once

#include "DataTypes.h"
#include "TextureFormats.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

namespace quilm3d {

class Texture;

// An OpenGL texture: made from a decoded image, or empty with an explicit format, texel type and
// sample count (render targets). The GL name lives from construction to destruction; resizing
// replaces the storage only. Made only while a context is current.
class RenderTexture {
public:
    // From an image: 8-bit texels, one sample, format by the image's channel count.
    RenderTexture(const std::shared_ptr<Texture>& image, RenderTextureTarget target, bool mipmaps);
    // Empty storage, multisampled when samples is not 1. The texture stays bound.
    RenderTexture(int samples, glm::ivec2 resolution, RenderTextureTarget target, InternalFormat internalFormat,
                  DataType dataType, bool mipmaps);
    // Empty single-sampled storage; the pixels are not read: callers upload with updateTexturaData.
    RenderTexture(const std::uint8_t* pixels, glm::ivec2 resolution, RenderTextureTarget target,
                  InternalFormat internalFormat, DataType dataType, bool mipmaps);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    // Replaces all of level 0 of the texture bound to the target (callers bind it first).
    void updateTexturaData(const std::uint8_t* pixels);
    // Binds the texture and sets the S, T and R wrap modes.
    void setTextureWrap(WrapMode s, WrapMode t, WrapMode r) const;
    // Filters of the texture bound to the target; the mipmap variants when the texture has mipmaps.
    void setTextureFilter(TextureFilter min, TextureFilter mag) const;
    // Anisotropy of the texture bound to GL_TEXTURE_2D, limited to what the driver offers.
    void setMaxAnisotropy(float anisotropy) const;
    // New storage at the size (contents lost); nothing when the size is unchanged.
    void resize(glm::ivec2 size);
    void bind() const;

    RenderTextureTarget getTarget() const { return target; }
    int getSamples() const { return samples; }
    std::uint32_t getId() const { return id; }
    glm::ivec2 getResolution() const { return resolution; }
    InternalFormat getInternalFormat() const { return internalFormat; }

private:
    void createEmpty();
    void allocateStorage();
    void setDefaultParameters();

    std::shared_ptr<Texture> texture;
    glm::ivec2 resolution{0};
    RenderTextureTarget target = RenderTextureTarget::Texture2D;
    DataType dataType = DataType::UnsignedByte;
    InternalFormat internalFormat = InternalFormat::RGBA8;
    std::uint32_t id = 0;
    bool mipmaps = false;
    int samples = 1;
};

} // namespace quilm3d
