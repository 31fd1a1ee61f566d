/*
 * Draws the UV edges of one channel as an icon. It borrows the frame's offscreen framebuffer and
 * resizes it to the icon, which works because render sets its own size again each frame. The
 * result is copied to the target, which stays bound on return.
 */
#include "FrameState.h"
#include "ViewportFrame.h"

#include <RendererStorage.h>
#include <UVCamera.h>
#include <UVPasses.h>

#include <SafeLog.h>

#include <quilm3d/GLFunctions.h>
#include <quilm3d/GLStartup.h>

#include <source_location>

namespace gl {

namespace {

// The default argument is evaluated at the call, so the log names the calling line and not this
// function.
void reportDanglingErrors(std::source_location where = std::source_location::current())
{
    if (quilm3d::checkOpenGLErrors() != 0)
        safelog::error("OpenGL error dangling at {}, line: {}", where.file_name(), where.line());
}

} // namespace

uuids::uuid uvScreenshot(std::uint32_t target, std::uint32_t width, std::uint32_t height, std::uint32_t channel)
{
    RendererStorage& storage = getRendererStorage();
    if (!framebufferMainMSAA)
        return storage.getActiveSceneId();
    const glm::ivec2 size(static_cast<int>(width), static_cast<int>(height));
    quilm3d::Framebuffer& offscreen = *framebufferMainMSAA;
    offscreen.resize(size);
    offscreen.bind();
    reportDanglingErrors();

    quilm3d::GLFunctions& f = quilm3d::gl();
    f.glClearColor(0.f, 0.f, 0.f, 0.f);
    // glClear obeys the depth mask; with depth writing off, the old depth values would stay.
    f.glDepthMask(GL_TRUE);
    f.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const glm::ivec2 resolution = offscreen.getResolution();
    f.glViewport(0, 0, resolution.x, resolution.y);

    if (!storage.getScenes().empty()) {
        // A camera of its own keeps the icon independent of the camera used for the UV view on
        // display.
        UVCamera camera;
        camera.setViewport(glm::ivec4(0, 0, size.x, size.y));
        camera.setFov(54.f);
        const std::uint32_t shown = storage.getActiveUVMap();
        // renderUV reads the channel from the storage, so it is swapped for the draw and put back
        // afterwards.
        storage.setActiveUVMap(channel);
        renderUV(camera, true);
        storage.setActiveUVMap(shown);
    }

    // Mirrored like the frame's copy: high v goes to row 0, the first row of the image read back.
    offscreen.unbind();
    f.glBindFramebuffer(GL_READ_FRAMEBUFFER, offscreen.getId());
    f.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    f.glBlitFramebuffer(0, 0, resolution.x, resolution.y, 0, size.y, size.x, 0, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    f.glBindFramebuffer(GL_FRAMEBUFFER, target);
    reportDanglingErrors();
    return storage.getActiveSceneId();
}

} // namespace gl
