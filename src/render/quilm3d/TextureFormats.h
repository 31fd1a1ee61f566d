#pragma once

#include <cstdint>

// Texture targets, wrap modes, filters and internal formats of the engine with their OpenGL constants.
namespace quilm3d {

class RenderTexture;
class Texture;

// The only target: a 2D texture, multisampled when its sample count is not 1.
enum class RenderTextureTarget : std::int32_t { Texture2D = 0 };

enum class WrapMode : std::int32_t { ClampToEdge = 0, MirroredRepeat = 1, Repeat = 2 };

enum class TextureFilter : std::int32_t { Linear = 0, Nearest = 1 };

// Value = 4 x family + (channel count - 1).
enum class InternalFormat : std::int32_t {
    R8, RG8, RGB8, RGBA8,
    R16, RG16, RGB16, RGBA16,
    R8_SNORM, RG8_SNORM, RGB8_SNORM, RGBA8_SNORM,
    R16_SNORM, RG16_SNORM, RGB16_SNORM, RGBA16_SNORM,
    R8UI, RG8UI, RGB8UI, RGBA8UI,
    R16UI, RG16UI, RGB16UI, RGBA16UI,
    R32UI, RG32UI, RGB32UI, RGBA32UI,
    R8I, RG8I, RGB8I, RGBA8I,
    R16I, RG16I, RGB16I, RGBA16I,
    R32I, RG32I, RGB32I, RGBA32I,
    R16F, RG16F, RGB16F, RGBA16F,
    R32F, RG32F, RGB32F, RGBA32F,
};

// The OpenGL internal format; a value outside the table ends the process.
std::uint32_t resolveInternalFormat(InternalFormat format);
// The pixel (transfer) format by channel count; the integer families take the *_INTEGER formats.
// A value outside the table is logged and ends the process.
std::uint32_t resolveInternalFormatToFormat(InternalFormat format);
// GL_TEXTURE_2D for one sample, GL_TEXTURE_2D_MULTISAMPLE otherwise.
std::uint32_t resolveTarget(const RenderTexture* texture);
// A wrap mode outside the table ends the process.
std::uint32_t resolveWrapMode(WrapMode mode);

// Pixel and internal format of a decoded image by its channel count (1, 3 or 4); another count is
// logged and gives 0 and RGB8.
std::uint32_t getFormatFromTexture(const Texture* texture);
InternalFormat getInternalFormatFromTexture(const Texture* texture);

} // namespace quilm3d
