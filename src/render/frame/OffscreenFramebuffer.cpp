/*
 * Creates the shared offscreen framebuffer with the highest sample count that works.
 * initializeFramebuffers hands allocate to the fallback loop, which calls it with fewer samples
 * until an attempt succeeds. Each attempt replaces the framebuffer of the one before.
 */
#include "FrameState.h"
#include "ViewportFrame.h"

#include <SafeLog.h>
#include <Signaling.h>

#include <quilm3d/GLStartup.h>
#include <quilm3d/RenderTexture.h>

namespace gl {

std::unique_ptr<quilm3d::Framebuffer>& framebufferMainMSAA = *new std::unique_ptr<quilm3d::Framebuffer>();

namespace {

// Only a starting size: the frame and the UV icon both resize the framebuffer before they draw.
constexpr glm::ivec2 initialSize{640, 400};

// A driver may refuse a sample count without raising an error, leaving the framebuffer incomplete,
// so both are asked.
bool allocate(int samples)
{
    framebufferMainMSAA = std::make_unique<quilm3d::Framebuffer>(samples, initialSize);
    framebufferMainMSAA->attachColorTexture(
        0, std::make_unique<quilm3d::RenderTexture>(samples, initialSize, quilm3d::RenderTextureTarget::Texture2D,
                                                    quilm3d::InternalFormat::RGBA8, quilm3d::DataType::UnsignedByte,
                                                    false));
    framebufferMainMSAA->attachRenderBuffer();
    framebufferMainMSAA->finalize();
    // Both results are stored first so that both checks run on each attempt; joined directly with
    // &&, an OpenGL error would skip the second.
    const bool noError = quilm3d::checkOpenGLErrors() == 0;
    const bool complete = framebufferMainMSAA->checkReadiness();
    return noError && complete;
}

} // namespace

int allocateWithSampleFallback(const std::function<bool(int samples)>& attempt)
{
    // Halving gives 4, 2 and 1; then 1 / 2 is 0 in integer division and ends the loop.
    for (int samples = 4; samples >= 1; samples /= 2) {
        safelog::info("Attempting to allocate framebuffer with multisampling: {}", samples);
        if (attempt(samples)) {
            safelog::info("Success!");
            return samples;
        }
        safelog::warn("Fail!");
    }
    safelog::error("No offscreen framebuffer could be allocated, not even without multisampling");
    signaling.emitUserNotification(
        0, "The viewport could not allocate its drawing buffer and stays empty. Updating the graphics driver may help.");
    return 0;
}

void initializeFramebuffers()
{
    allocateWithSampleFallback(allocate);
}

} // namespace gl
