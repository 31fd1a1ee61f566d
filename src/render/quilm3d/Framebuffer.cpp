/*
 * Owns an OpenGL framebuffer with its colour textures and an optional depth renderbuffer. The
 * expected order is construct, attach, then finalize while the framebuffer is still bound; after
 * that bind selects it for drawing. The sample count is fixed at construction and decides the
 * texture target and depth format, while resize reallocates the storage of what is attached.
 */
#include "Framebuffer.h"

#include "GLFunctions.h"

#include <SafeLog.h>

namespace quilm3d {

Framebuffer::Framebuffer(int samples_, glm::ivec2 resolution_) : resolution(resolution_), samples(samples_)
{
    gl().glGenFramebuffers(1, &id);
}

Framebuffer::~Framebuffer()
{
    // The textures go first, whether or not a context is found. Without one, the framebuffer and
    // renderbuffer names are not deleted.
    colorAttachments.clear();
    GLFunctions* f = currentGL();
    if (!f)
        return;
    if (depthRenderbuffer != 0)
        f->glDeleteRenderbuffers(1, &depthRenderbuffer);
    if (id != 0)
        f->glDeleteFramebuffers(1, &id);
}

void Framebuffer::attachColorTexture(int index, std::unique_ptr<RenderTexture> texture)
{
    // A mismatch is only logged; the texture is attached all the same.
    if (texture->getSamples() != samples)
        safelog::error("Insane: when using framebuffer all color attachment textures must have same samples count "
                       "as the framebuffer");
    GLFunctions& f = gl();
    const GLenum attachment = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(index);
    f.glBindFramebuffer(GL_FRAMEBUFFER, id);
    f.glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, samples == 1 ? GL_TEXTURE_2D : GL_TEXTURE_2D_MULTISAMPLE,
                             texture->getId(), 0);
    // Textures are stored in attach order, not by index, so attach from 0 upwards without gaps:
    // getColorAttachmentTexture(1) returns the second one attached.
    colorAttachments.push_back(std::move(texture));
    drawBuffers.push_back(attachment);
}

// Works on the bound renderbuffer, so callers bind it first. The format has to suit the attachment
// point chosen in attachRenderBuffer: depth with stencil when multisampled, depth alone otherwise.
void Framebuffer::allocateDepthStorage() const
{
    GLFunctions& f = gl();
    if (samples != 1)
        f.glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, resolution.x, resolution.y);
    else
        f.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT, resolution.x, resolution.y);
}

void Framebuffer::attachRenderBuffer()
{
    GLFunctions& f = gl();
    f.glGenRenderbuffers(1, &depthRenderbuffer);
    f.glBindRenderbuffer(GL_RENDERBUFFER, depthRenderbuffer);
    allocateDepthStorage();
    f.glBindFramebuffer(GL_FRAMEBUFFER, id);
    f.glFramebufferRenderbuffer(GL_FRAMEBUFFER, samples != 1 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                GL_RENDERBUFFER, depthRenderbuffer);
    f.glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

void Framebuffer::finalize() const
{
    // Applies to whichever framebuffer is bound. Both attach methods leave this one bound, so call
    // it right after them.
    gl().glDrawBuffers(static_cast<GLsizei>(drawBuffers.size()), drawBuffers.data());
}

bool Framebuffer::checkReadiness() const
{
    GLFunctions& f = gl();
    f.glBindFramebuffer(GL_FRAMEBUFFER, id);
    const GLenum status = f.glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Leaves the default framebuffer bound, not the one that was bound before the check.
    f.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return status == GL_FRAMEBUFFER_COMPLETE;
}

void Framebuffer::resize(glm::ivec2 size)
{
    if (size == resolution)
        return;
    // A minimised window may ask for 0 x 0; the clamp keeps the storage at 1 x 1 or more.
    resolution = glm::max(size, glm::ivec2(1));
    if (depthRenderbuffer != 0) {
        GLFunctions& f = gl();
        // New storage goes to the same renderbuffer name, so the attachment stays in place and
        // needs no second attach.
        f.glBindRenderbuffer(GL_RENDERBUFFER, depthRenderbuffer);
        allocateDepthStorage();
        f.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    for (auto& texture : colorAttachments)
        texture->resize(resolution);
}

void Framebuffer::bind() const
{
    gl().glBindFramebuffer(GL_FRAMEBUFFER, id);
}

void Framebuffer::unbind() const
{
    gl().glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

RenderTexture* Framebuffer::getColorAttachmentTexture(int index) const
{
    // at throws std::out_of_range for an index with no texture, negative ones included, as they
    // wrap to huge values.
    return colorAttachments.at(static_cast<std::size_t>(index)).get();
}

} // namespace quilm3d
