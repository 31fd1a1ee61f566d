#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <quilm3d/BaseCamera.h>
#include <quilm3d/Framebuffer.h>
#include <quilm3d/ObjectInstance.h>
#include <quilm3d/RenderTexture.h>

namespace renderer {

// Screen-space ambient occlusion in three passes: view-space position and normal of the solid objects,
// hemisphere-kernel occlusion, and a 4 x 4 box blur. The blurred result (1 = open, 0 = occluded) is
// colour attachment 0 of getSSAORenderResultBuffer. Everything but the radius and bias runs on the
// thread that owns the context.
class SSAO {
public:
    // Creates the three targets at the size and sample count, and the 4 x 4 noise texture; a second
    // call replaces them.
    void initialize(int width, int height, int samples);
    // Frees the targets and the noise texture, with their context current; initialize makes them again.
    void release();
    void resize(int width, int height);

    std::vector<glm::vec3> getSSAOKernel() const;

    void bindGeometryBuffer() const;
    void bindColorBuffer() const;
    void bindColorBlurBuffer() const;

    // (radius, bias) in view-space units; written from any thread, read by the next frame, never torn.
    glm::vec2 getRadiusAndBias() const;
    void setRadiusAndBias(glm::vec2 value) const;

    using Instances = std::vector<std::shared_ptr<quilm3d::ObjectInstance>>;

    // The three passes at the targets' size, for the solid instances (render technique kind 0) seen by
    // the camera. Leaves the blurred result's framebuffer bound and the viewport on it. Without the
    // built-in programs it cannot run: the result is then cleared to 1 (no occlusion).
    void render(const quilm3d::BaseCamera& camera, const Instances& instances) const;
    // Pass 1 alone, into whatever framebuffer is bound.
    void renderGeometryPass(const quilm3d::BaseCamera& camera, const Instances& instances) const;

    const quilm3d::Framebuffer* getSSAORenderResultBuffer() const { return colorBlurBuffer.get(); }
    const quilm3d::Framebuffer* getGeometryBuffer() const { return geometryBuffer.get(); }
    const quilm3d::Framebuffer* getColorBuffer() const { return colorBuffer.get(); }

private:
    std::unique_ptr<quilm3d::Framebuffer> geometryBuffer;
    std::unique_ptr<quilm3d::Framebuffer> colorBuffer;
    std::unique_ptr<quilm3d::Framebuffer> colorBlurBuffer;
    mutable std::atomic<glm::vec2> radiusAndBias{glm::vec2(16.0f, 0.2f)};
    std::unique_ptr<quilm3d::RenderTexture> noiseTexture;
};

} // namespace renderer
