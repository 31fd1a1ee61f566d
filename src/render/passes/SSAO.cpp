/*
 * Computes ambient occlusion with three framebuffers and a small noise texture. Scene meshes are
 * drawn into position and normal textures, a full-screen pass turns those into a raw occlusion
 * value, and a second one blurs that into the buffer callers read. initialize has to run before
 * render and the bind methods, which dereference the targets, and again after release. The radius
 * and bias are the one atomic member, so they can change while a frame is being drawn.
 */
#include "SSAO.h"

#include <SafeLog.h>
#include <quilm3d/GLFunctions.h>
#include <quilm3d/RenderMesh.h>
#include <quilm3d/ShaderCache.h>

#include "Blit.h"
#include "NoiseTexture.h"
#include "SSAOKernel.h"

namespace renderer {

using namespace quilm3d;

namespace {

std::unique_ptr<RenderTexture> floatTarget(int samples, glm::ivec2 size, InternalFormat format)
{
    return std::make_unique<RenderTexture>(samples, size, RenderTextureTarget::Texture2D, format, DataType::Float, false);
}

// The order matters: attaching leaves this framebuffer bound, and finalize sets the draw buffers
// of whichever framebuffer is bound. There is no depth attachment, because only full-screen quads
// are drawn here.
std::unique_ptr<Framebuffer> singleChannelTarget(int samples, glm::ivec2 size)
{
    auto buffer = std::make_unique<Framebuffer>(samples, size);
    buffer->attachColorTexture(0, floatTarget(samples, size, InternalFormat::R16F));
    buffer->finalize();
    return buffer;
}

} // namespace

void SSAO::release()
{
    geometryBuffer.reset();
    colorBuffer.reset();
    colorBlurBuffer.reset();
    noiseTexture.reset();
}

void SSAO::initialize(int width, int height, int samples)
{
    const glm::ivec2 size(width, height);
    geometryBuffer = std::make_unique<Framebuffer>(samples, size);
    geometryBuffer->attachRenderBuffer();
    // Attachment order is a contract with render, which reads texture 0 as position and texture 1
    // as normal.
    geometryBuffer->attachColorTexture(0, floatTarget(samples, size, InternalFormat::RGBA16F)); // view-space position
    geometryBuffer->attachColorTexture(1, floatTarget(samples, size, InternalFormat::RGBA16F)); // view-space normal
    geometryBuffer->finalize();
    colorBuffer = singleChannelTarget(samples, size);
    colorBlurBuffer = singleChannelTarget(samples, size);
    noiseTexture = generateFloatNoiseTexture(4, 4);
}

void SSAO::resize(int width, int height)
{
    // Targets that do not exist yet are skipped, so a resize before initialize or after release
    // does nothing. The noise texture keeps its 4 x 4 size, as it tiles over any image.
    for (const auto& buffer : {geometryBuffer.get(), colorBuffer.get(), colorBlurBuffer.get()})
        if (buffer)
            buffer->resize({width, height});
}

std::vector<glm::vec3> SSAO::getSSAOKernel() const
{
    return makeSSAOKernel();
}

void SSAO::bindGeometryBuffer() const
{
    geometryBuffer->bind();
}

void SSAO::bindColorBuffer() const
{
    colorBuffer->bind();
}

void SSAO::bindColorBlurBuffer() const
{
    colorBlurBuffer->bind();
}

glm::vec2 SSAO::getRadiusAndBias() const
{
    return radiusAndBias.load();
}

void SSAO::setRadiusAndBias(glm::vec2 value) const
{
    // The previous pair is dropped. Both numbers travel in one atomic, so a reader cannot combine
    // a new radius with an old bias.
    radiusAndBias.exchange(value);
}

// Looks the program up itself, so it also works when called without render; a missing program
// draws nothing. Clearing, depth test and culling are left to the caller.
void SSAO::renderGeometryPass(const BaseCamera& camera, const Instances& instances) const
{
    const Shader* shader = getShader("ssao_geometry");
    if (!shader)
        return;
    auto& f = gl();
    shader->use();
    shader->setUniform("view", camera.getLookAt());
    shader->setUniform("projection", camera.getProjection());
    for (const auto& instance : instances) {
        if (instance->getRenderTechnique().kind != 0)
            continue; // wireframe and seam lines cast no occlusion
        RenderMesh* mesh = instance->getRenderMesh();
        if (!mesh)
            continue;
        shader->setUniform("model", instance->getTm());
        mesh->update();
        mesh->bind();
        // The count can be absent as well as zero; both skip the draw. The null pointer in the
        // draw call is an offset of 0 into the index buffer of the bound vertex array.
        const auto count = mesh->getIndicesCount();
        if (count && *count > 0)
            f.glDrawElements(GL_TRIANGLES, GLsizei(*count), GL_UNSIGNED_INT, nullptr);
    }
    // Keeps later buffer calls from changing the vertex array of the last mesh.
    f.glBindVertexArray(0);
}

// Each step binds its target before clearing it, since glClear acts on the bound framebuffer. The
// state set here (viewport, clear colour, depth test, culling, blending) is not restored, so later
// passes have to set their own.
void SSAO::render(const BaseCamera& camera, const Instances& instances) const
{
    auto& f = gl();
    const Shader* geometryShader = getShader("ssao_geometry");
    const Shader* occlusionShader = getShader("ssao");
    const Shader* blurShader = getShader("ssao_blit_blur");
    const glm::ivec2 size = geometryBuffer->getResolution();
    const glm::vec2 resolution(size);
    // Every target of the pass has this size; a smaller viewport left by an earlier pass (a UV icon)
    // would compute the occlusion in a corner and sample it as if it covered the image.
    f.glViewport(0, 0, size.x, size.y);
    // Zero position and normal mark "no geometry" for the occlusion program.
    f.glClearColor(0.0f, 0.0f, 0.0f, 0.0f);

    // Checked before the first draw, so a missing program cannot leave a half-finished result. The
    // flag is static: the message appears once per process, not once per frame or per object.
    if (!geometryShader || !occlusionShader || !blurShader) {
        static bool reported = false;
        if (!reported)
            safelog::error("Ambient occlusion programs are missing, drawing without occlusion");
        reported = true;
        colorBlurBuffer->bind();
        f.glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        f.glClear(GL_COLOR_BUFFER_BIT);
        return;
    }

    geometryBuffer->bind();
    f.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Without culling, surfaces seen from behind also write their position. Blending would mix
    // positions and normals with the cleared zeros, and the depth test keeps the nearest surface.
    f.glDisable(GL_CULL_FACE);
    f.glEnable(GL_DEPTH_TEST);
    f.glDisable(GL_BLEND);
    renderGeometryPass(camera, instances);

    // Built on the first complete call and kept for the process; the seeded generator makes a
    // rebuild pointless.
    static const std::vector<glm::vec3> kernel = makeSSAOKernel();
    occlusionShader->use();
    for (std::size_t i = 0; i < kernel.size(); ++i)
        occlusionShader->setUniform("samples[0]", kernel[i], int(i));
    occlusionShader->setUniform("kernelSize", int(kernel.size()));
    occlusionShader->setUniform("radiusBias", getRadiusAndBias());
    occlusionShader->setUniform("projection", camera.getProjection());
    // A quarter of the image size is the number of 4-texel noise tiles across it: 1920 x 1080
    // gives (480, 270).
    occlusionShader->setUniform("noiseScale", glm::vec2(camera.getResolution()) * 0.25f);
    f.glActiveTexture(GL_TEXTURE0);
    geometryBuffer->getColorAttachmentTexture(0)->bind();
    f.glActiveTexture(GL_TEXTURE1);
    geometryBuffer->getColorAttachmentTexture(1)->bind();
    f.glActiveTexture(GL_TEXTURE2);
    noiseTexture->bind();
    // These numbers have to match the texture units activated above: 0 position, 1 normal, 2
    // noise.
    occlusionShader->setUniform("rtPosition", 0);
    occlusionShader->setUniform("rtNormal", 1);
    occlusionShader->setUniform("texNoise", 2);
    colorBuffer->bind();
    f.glClear(GL_COLOR_BUFFER_BIT);
    // The depth test is still on, but this target has no depth buffer, so the quad's fragments all
    // pass.
    blit(*occlusionShader, glm::vec2(colorBuffer->getResolution()), {0.0f, 0.0f}, glm::vec2(colorBuffer->getResolution()));

    blurShader->use();
    blurShader->setUniform("kernelSize", 2);
    blurShader->setUniform("tex0", 0);
    // Unit 2 is still active from the noise texture; without this switch the raw occlusion would
    // be bound there while tex0 reads unit 0.
    f.glActiveTexture(GL_TEXTURE0);
    colorBuffer->getColorAttachmentTexture(0)->bind();
    colorBlurBuffer->bind();
    f.glClear(GL_COLOR_BUFFER_BIT);
    blit(*blurShader, resolution, {0.0f, 0.0f}, resolution);
}

} // namespace renderer
