/*
 * Translates the engine's format, target and wrap values into OpenGL constants and picks formats
 * for decoded images. The internal format's numeric value is the key throughout: it indexes a flat
 * table, and its remainder by 4 gives the channel count. Two lookup maps are built from this on
 * first use and then only read. Enum values without a mapping are treated as fatal, whereas an
 * image with an unsupported channel count is logged and gets a fallback value.
 */
#include "TextureFormats.h"

#include "RenderTexture.h"
#include "Texture.h"

#include <SafeLog.h>

#include <QOpenGLFunctions_3_3_Core>
#include <array>
#include <cstdlib>
#include <unordered_map>

namespace quilm3d {

namespace {

// 12 families of 4 channel counts. The enum, the table and this count must change together: a
// table with too few entries still compiles and is filled up with zeros.
constexpr int formatCount = 48;

// Rows are the families in InternalFormat order, columns the channel counts 1 to 4.
constexpr std::array<GLenum, formatCount> internalFormats{
    GL_R8,       GL_RG8,       GL_RGB8,       GL_RGBA8,       GL_R16,       GL_RG16,       GL_RGB16,
    GL_RGBA16,   GL_R8_SNORM,  GL_RG8_SNORM,  GL_RGB8_SNORM,  GL_RGBA8_SNORM, GL_R16_SNORM, GL_RG16_SNORM,
    GL_RGB16_SNORM, GL_RGBA16_SNORM, GL_R8UI, GL_RG8UI,    GL_RGB8UI,     GL_RGBA8UI,     GL_R16UI,
    GL_RG16UI,   GL_RGB16UI,   GL_RGBA16UI,   GL_R32UI,       GL_RG32UI,    GL_RGB32UI,    GL_RGBA32UI,
    GL_R8I,      GL_RG8I,      GL_RGB8I,      GL_RGBA8I,      GL_R16I,      GL_RG16I,      GL_RGB16I,
    GL_RGBA16I,  GL_R32I,      GL_RG32I,      GL_RGB32I,      GL_RGBA32I,   GL_R16F,       GL_RG16F,
    GL_RGB16F,   GL_RGBA16F,   GL_R32F,       GL_RG32F,       GL_RGB32F,    GL_RGBA32F,
};

bool isIntegerFamily(int value)
{
    // The unsigned and signed integer families lie next to each other, values 16 to 39, so one
    // range test covers both. A family inserted between them would be taken for an integer one.
    return value >= static_cast<int>(InternalFormat::R8UI) && value <= static_cast<int>(InternalFormat::RGBA32I);
}

const std::unordered_map<int, GLenum>& internalFormatMap()
{
    // A function-local static is initialised once, on the first call, even when several threads
    // arrive together.
    static const std::unordered_map<int, GLenum> map = [] {
        std::unordered_map<int, GLenum> m;
        for (int i = 0; i < formatCount; ++i)
            m[i] = internalFormats[static_cast<std::size_t>(i)];
        return m;
    }();
    return map;
}

const std::unordered_map<int, GLenum>& pixelFormatMap()
{
    static const std::unordered_map<int, GLenum> map = [] {
        constexpr std::array<GLenum, 4> plain{GL_RED, GL_RG, GL_RGB, GL_RGBA};
        constexpr std::array<GLenum, 4> integer{GL_RED_INTEGER, GL_RG_INTEGER, GL_RGB_INTEGER, GL_RGBA_INTEGER};
        std::unordered_map<int, GLenum> m;
        // OpenGL requires the *_INTEGER transfer formats for integer textures. RGB8UI is 18: it
        // lies in the integer range and 18 % 4 = 2, which selects GL_RGB_INTEGER.
        for (int i = 0; i < formatCount; ++i)
            m[i] = (isIntegerFamily(i) ? integer : plain)[static_cast<std::size_t>(i % 4)];
        return m;
    }();
    return map;
}

} // namespace

std::uint32_t resolveInternalFormat(InternalFormat format)
{
    // at() throws std::out_of_range for a value without an entry.
    return internalFormatMap().at(static_cast<int>(format));
}

std::uint32_t resolveInternalFormatToFormat(InternalFormat format)
{
    const auto found = pixelFormatMap().find(static_cast<int>(format));
    if (found == pixelFormatMap().end()) {
        safelog::error("Cannot resolve format from internal format {}.", static_cast<int>(format));
        std::abort();
    }
    return found->second;
}

std::uint32_t resolveTarget(const RenderTexture* texture)
{
    // The sample count below decides only between the two kinds of 2D texture, so any other target
    // stops here.
    if (texture->getTarget() != RenderTextureTarget::Texture2D)
        std::abort();
    return texture->getSamples() == 1 ? GL_TEXTURE_2D : GL_TEXTURE_2D_MULTISAMPLE;
}

std::uint32_t resolveWrapMode(WrapMode mode)
{
    switch (mode) {
    case WrapMode::ClampToEdge:
        return GL_CLAMP_TO_EDGE;
    case WrapMode::MirroredRepeat:
        return GL_MIRRORED_REPEAT;
    case WrapMode::Repeat:
        return GL_REPEAT;
    }
    // Reached only by a number cast to WrapMode that matches no enumerator.
    std::abort();
}

std::uint32_t getFormatFromTexture(const Texture* texture)
{
    // Two channels have no case because Texture widens such images to four. A texture that never
    // loaded has 0 channels and ends in the default branch.
    switch (texture->getNumChannels()) {
    case 1:
        return GL_RED;
    case 3:
        return GL_RGB;
    case 4:
        return GL_RGBA;
    default:
        safelog::error("unsupported image format, requested channels count is {}. Cannot infer format.",
                       texture->getNumChannels());
        // 0 is none of the formats above, so a caller can recognise the failure by it.
        return 0;
    }
}

InternalFormat getInternalFormatFromTexture(const Texture* texture)
{
    switch (texture->getNumChannels()) {
    case 1:
        return InternalFormat::R8;
    case 3:
        return InternalFormat::RGB8;
    case 4:
        return InternalFormat::RGBA8;
    default:
        safelog::error("unsupported image format, requested channels count is {}. Cannot infer internal format.",
                       texture->getNumChannels());
        // Unlike the 0 from getFormatFromTexture, this fallback looks like an ordinary result;
        // only the log line tells them apart.
        return InternalFormat::RGB8;
    }
}

} // namespace quilm3d
