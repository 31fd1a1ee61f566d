/*
 * Creates, fills, configures and resizes one OpenGL texture. Construction either uploads an image
 * or reserves empty storage, then sets default parameters unless the texture is multisampled. The
 * stored target, formats and sample count decide each later allocation. Some methods bind the
 * texture themselves and others act on whatever is bound to the target, so callers have to mind
 * the order of their calls.
 */
#include "RenderTexture.h"

#include "GLFunctions.h"
#include "Texture.h"

#include <QOpenGLContext>
#include <algorithm>

namespace quilm3d {

namespace {

// Image rows are tightly packed: with OpenGL's default 4-byte row alignment, rows of 1- and 3-channel
// images whose byte width is not a multiple of 4 would come out skewed and reads would run past them.
// The scene graph shares the context and uploads its own images (the glyphs of every text) expecting
// the default, so the default comes back once the transfer is done.
class TightPixelRows {
public:
    explicit TightPixelRows(GLFunctions& functions) : f(functions)
    {
        // A row of 5 pixels with 3 one-byte channels takes 15 bytes; with alignment 4, OpenGL
        // would step 16 bytes from row to row.
        f.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        f.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    }
    ~TightPixelRows()
    {
        // Sets the fixed default, not the value found earlier, so these scopes must not be nested:
        // the inner one would end the tight packing of the outer.
        f.glPixelStorei(GL_UNPACK_ALIGNMENT, defaultAlignment);
        f.glPixelStorei(GL_PACK_ALIGNMENT, defaultAlignment);
    }
    TightPixelRows(const TightPixelRows&) = delete;
    TightPixelRows& operator=(const TightPixelRows&) = delete;

private:
    static constexpr GLint defaultAlignment = 4;
    GLFunctions& f;
};

bool hasAnisotropicFiltering()
{
    const QOpenGLContext* context = QOpenGLContext::currentContext();
    return context && (context->hasExtension("GL_EXT_texture_filter_anisotropic") ||
                       context->hasExtension("GL_ARB_texture_filter_anisotropic"));
}

// Both extensions share these values, which are not part of OpenGL 3.3 core.
constexpr GLenum textureMaxAnisotropy = 0x84FE;
constexpr GLenum maxTextureMaxAnisotropy = 0x84FF;

} // namespace

// The image must not be null, as its resolution is read before the body runs. The texture is left
// bound.
RenderTexture::RenderTexture(const std::shared_ptr<Texture>& image, RenderTextureTarget target_, bool mipmaps_)
    : texture(image), resolution(image->getResolution()), target(target_), mipmaps(mipmaps_)
{
    GLFunctions& f = gl();
    const GLenum glTarget = resolveTarget(this);
    f.glGenTextures(1, &id);
    f.glBindTexture(glTarget, id);
    const GLenum format = getFormatFromTexture(image.get());
    // `format` describes the bytes handed over, `internalFormat` how the GPU stores them. The
    // latter is kept because later updates and reallocations derive their pixel format from it.
    internalFormat = getInternalFormatFromTexture(image.get());
    {
        const TightPixelRows rows(f);
        f.glTexImage2D(glTarget, 0, static_cast<GLint>(resolveInternalFormat(internalFormat)), resolution.x,
                       resolution.y, 0, format, resolveDataType(dataType), image->getImageData());
    }
    // Has to follow the upload, since mipmaps are generated from level 0.
    setDefaultParameters();
}

RenderTexture::RenderTexture(int samples_, glm::ivec2 resolution_, RenderTextureTarget target_,
                             InternalFormat internalFormat_, DataType dataType_, bool mipmaps_)
    : resolution(resolution_), target(target_), dataType(dataType_), internalFormat(internalFormat_),
      mipmaps(mipmaps_), samples(samples_)
{
    createEmpty();
}

RenderTexture::RenderTexture(const std::uint8_t*, glm::ivec2 resolution_, RenderTextureTarget target_,
                             InternalFormat internalFormat_, DataType dataType_, bool mipmaps_)
    : resolution(resolution_), target(target_), dataType(dataType_), internalFormat(internalFormat_),
      mipmaps(mipmaps_)
{
    createEmpty();
}

RenderTexture::~RenderTexture()
{
    // A texture id has meaning only in its own context or one sharing with it, so such a context
    // should be current here.
    GLFunctions* f = currentGL();
    if (f && id != 0)
        f->glDeleteTextures(1, &id);
}

void RenderTexture::createEmpty()
{
    GLFunctions& f = gl();
    f.glGenTextures(1, &id);
    // The two calls below act on this binding, and the texture stays bound on return.
    f.glBindTexture(resolveTarget(this), id);
    allocateStorage();
    // Multisampled textures have no filter or wrap state; setting it would raise a GL error.
    if (samples == 1)
        setDefaultParameters();
}

void RenderTexture::allocateStorage()
{
    GLFunctions& f = gl();
    const GLenum glTarget = resolveTarget(this);
    if (samples != 1) {
        // GL_TRUE fixes the sample positions, which OpenGL demands when textures and a
        // renderbuffer share one multisampled framebuffer.
        f.glTexImage2DMultisample(glTarget, samples, resolveInternalFormat(internalFormat), resolution.x,
                                  resolution.y, GL_TRUE);
        return;
    }
    // A null pointer reserves level 0 with undefined contents. Format and type must fit the
    // internal format even though no pixels are passed.
    f.glTexImage2D(glTarget, 0, static_cast<GLint>(resolveInternalFormat(internalFormat)), resolution.x,
                   resolution.y, 0, resolveInternalFormatToFormat(internalFormat), resolveDataType(dataType),
                   nullptr);
}

void RenderTexture::setDefaultParameters()
{
    GLFunctions& f = gl();
    const GLenum glTarget = resolveTarget(this);
    f.glTexParameteri(glTarget, GL_TEXTURE_WRAP_S, GL_REPEAT);
    f.glTexParameteri(glTarget, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // A mipmap filter needs the full chain of levels; without the generation below the texture
    // would be incomplete and not sample properly.
    f.glTexParameteri(glTarget, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    f.glTexParameteri(glTarget, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps)
        f.glGenerateMipmap(glTarget);
}

// Replaces level 0 of the texture bound to the target, so call bind first. The pixels must cover
// the full resolution without row padding: 5 by 2 with 3 one-byte channels is 30 bytes.
void RenderTexture::updateTexturaData(const std::uint8_t* pixels)
{
    GLFunctions& f = gl();
    const TightPixelRows rows(f);
    f.glTexSubImage2D(resolveTarget(this), 0, 0, 0, resolution.x, resolution.y,
                      resolveInternalFormatToFormat(internalFormat), resolveDataType(dataType), pixels);
}

void RenderTexture::setTextureWrap(WrapMode s, WrapMode t, WrapMode r) const
{
    GLFunctions& f = gl();
    const GLenum glTarget = resolveTarget(this);
    f.glBindTexture(glTarget, id);
    f.glTexParameteri(glTarget, GL_TEXTURE_WRAP_S, static_cast<GLint>(resolveWrapMode(s)));
    f.glTexParameteri(glTarget, GL_TEXTURE_WRAP_T, static_cast<GLint>(resolveWrapMode(t)));
    f.glTexParameteri(glTarget, GL_TEXTURE_WRAP_R, static_cast<GLint>(resolveWrapMode(r)));
}

// Works on the bound texture, so call bind first; setTextureWrap, in contrast, binds by itself.
void RenderTexture::setTextureFilter(TextureFilter min, TextureFilter mag) const
{
    GLFunctions& f = gl();
    const GLenum glTarget = resolveTarget(this);
    // With mipmaps, Nearest becomes GL_NEAREST_MIPMAP_LINEAR: nearest texel within a level,
    // blended between two levels. A value matching neither case leaves the setting as it was.
    if (min == TextureFilter::Linear)
        f.glTexParameteri(glTarget, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    else if (min == TextureFilter::Nearest)
        f.glTexParameteri(glTarget, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST);
    // Magnification reads level 0 only, so OpenGL accepts no mipmap filters here.
    if (mag == TextureFilter::Linear)
        f.glTexParameteri(glTarget, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    else if (mag == TextureFilter::Nearest)
        f.glTexParameteri(glTarget, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void RenderTexture::setMaxAnisotropy(float anisotropy) const
{
    // Without the extension both the query and the setting would only raise GL errors.
    if (!hasAnisotropicFiltering())
        return;
    GLFunctions& f = gl();
    GLfloat largest = 1.0f;
    f.glGetFloatv(maxTextureMaxAnisotropy, &largest);
    // A request above the driver's limit is cut: 16 becomes 8 where 8 is the largest. Values below
    // 1 are a GL error.
    f.glTexParameterf(GL_TEXTURE_2D, textureMaxAnisotropy, std::min(anisotropy, largest));
}

void RenderTexture::resize(glm::ivec2 size)
{
    if (size == resolution)
        return;
    resolution = size;
    GLFunctions& f = gl();
    const GLenum glTarget = resolveTarget(this);
    f.glBindTexture(glTarget, id);
    // Storage is replaced under the same id, so a framebuffer attachment stays in place, but the
    // old pixels are lost.
    allocateStorage();
    // Leaves the target without a texture, so bind again before calling a method that relies on
    // the binding.
    f.glBindTexture(glTarget, 0);
}

void RenderTexture::bind() const
{
    // Affects the active texture unit, so the unit has to be selected beforehand.
    gl().glBindTexture(resolveTarget(this), id);
}

} // namespace quilm3d
