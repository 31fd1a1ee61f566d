/*
 * Draws the 3D view from queues of weakly held instances. renderGeometry first brings stale
 * overlays up to date, then sets up one shader for the look in the display flags and draws the
 * solid queue with it, and last draws the wireframe and seam queues with the line shader. Uniforms
 * shared by a pass are set once before its queue; model matrix, selection tint and material values
 * follow per instance. The queue functions rely on the shader they are given being in use already.
 */
#include "GeometryPass.h"

#include "ChannelDisplay.h"
#include "Colours.h"
#include "DisplayParams.h"
#include "MatcapTexture.h"

#include <LooksManager.h>
#include <RendererStorage.h>
#include <SafeLog.h>
#include <SceneStorage.h>
#include <view/ViewmodeHandler.h>

#include <quilm3d/Framebuffer.h>
#include <quilm3d/GLFunctions.h>
#include <quilm3d/Material.h>
#include <quilm3d/RenderMesh.h>
#include <quilm3d/ShaderCache.h>

#include <glm/gtc/type_ptr.hpp>

#include <limits>

namespace gl {

renderer::SSAO& ssao = *new renderer::SSAO();

namespace {

// Sampler uniforms go straight to their unit; a program without the name gets location -1, which
// OpenGL ignores.
void setSampler(const quilm3d::Shader& shader, const std::string& name, int unit)
{
    const auto& uniforms = shader.getUniforms();
    const auto found = uniforms.find(name);
    quilm3d::gl().glUniform1i(found == uniforms.end() ? -1 : found->second, unit);
}

// Null unbinds the unit, so the sampler does not pick up a texture that an earlier pass left
// there.
void bindTexture(int unit, const quilm3d::RenderTexture* texture)
{
    quilm3d::GLFunctions& f = quilm3d::gl();
    f.glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    if (texture)
        texture->bind();
    else
        f.glBindTexture(GL_TEXTURE_2D, 0);
}

void bindAmbientOcclusion(int unit)
{
    const quilm3d::Framebuffer* result = ssao.getSSAORenderResultBuffer();
    bindTexture(unit, result ? result->getColorAttachmentTexture(0) : nullptr);
}

glm::vec2 resolutionOf(const quilm3d::BaseCamera& camera)
{
    return glm::vec2(camera.getResolution());
}

void setCameraUniforms(const quilm3d::Shader& shader, const glm::mat4& view, const glm::mat4& projection)
{
    shader.setUniform("view", view);
    shader.setUniform("projection", projection);
}

// On null the previous program stays in use, so callers must return without setting uniforms or
// drawing.
const quilm3d::Shader* useShader(const char* name)
{
    const quilm3d::Shader* shader = quilm3d::getShader(name);
    if (shader)
        shader->use();
    return shader;
}

// A null shader means that no solid object is drawn this frame.
struct Look {
    const quilm3d::Shader* shader = nullptr;
    GLenum primitive = GL_TRIANGLES;
};

// The first matching bit wins, in the order matcap, checker, stretch, point cloud. The chosen
// shader is left in use with its uniforms set, ready for the solid queue.
Look setUpLook(std::uint32_t flags, const quilm3d::BaseCamera& camera, const glm::mat4& view,
               const glm::mat4& projection, const glm::vec3& lightDirWS, float opacity)
{
    const quilm3d::RenderTexture* lookTexture = getActiveMatcap().renderTexture.get();
    if (flags & displayMatcap) {
        const quilm3d::Shader* shader = useShader("ssao_matcap");
        if (!shader)
            return {};
        bindTexture(0, lookTexture);
        bindAmbientOcclusion(1);
        setSampler(*shader, "matcapTexture", 0);
        setSampler(*shader, "ssaoTexture", 1);
        shader->setUniform("resolution", resolutionOf(camera));
        shader->setUniform("gamma", 1.0f);
        shader->setUniform("opacity", opacity);
        shader->setUniform("angle", LooksManager::get().getRotation());
        setCameraUniforms(*shader, view, projection);
        return {shader, GL_TRIANGLES};
    }
    if (flags & displayChecker) {
        const quilm3d::Shader* shader = useShader("texture0_light");
        if (!shader)
            return {};
        // The checker look takes its picture from the same active texture as the matcap look.
        bindTexture(0, lookTexture);
        // The largest filtering the driver offers; the helper checks for the extension first, since
        // without it the setting only queues a GL error that a later check would blame on someone else.
        if (lookTexture)
            lookTexture->setMaxAnisotropy(std::numeric_limits<float>::max());
        bindAmbientOcclusion(1);
        setSampler(*shader, "tex0", 0);
        setSampler(*shader, "ssaoTexture", 1);
        shader->setUniform("resolution", resolutionOf(camera));
        setCameraUniforms(*shader, view, projection);
        shader->setUniform("opacity", opacity);
        shader->setUniform("lightDirWS", lightDirWS);
        shader->setUniform("gamma", 1.0f);
        // Read anew for each frame, so a direct edit of the tiling shows with the next one drawn.
        shader->setUniform("uvTiling", getDisplayParams().uvTiling);
        return {shader, GL_TRIANGLES};
    }
    if (flags & displayStretch) {
        const quilm3d::Shader* shader = useShader("stretch");
        if (!shader)
            return {};
        setCameraUniforms(*shader, view, projection);
        shader->setUniform("opacity", opacity);
        return {shader, GL_TRIANGLES};
    }
    if (flags & displayPointCloud) {
        const quilm3d::Shader* shader = useShader("colorpoint_fixedsize_dirlight");
        if (!shader)
            return {};
        setCameraUniforms(*shader, view, projection);
        shader->setUniform("opacity", opacity);
        shader->setUniform("pointSize", 4.0f);
        shader->setUniform("color", glm::vec4(1.f));
        shader->setUniform("lightDirWS", lightDirWS);
        shader->setUniform("gamma", 0.63f);
        return {shader, GL_POINTS};
    }
    // No look bit is set: the solid pass is skipped, while the overlays can still be drawn.
    return {};
}

void drawLines(const GeometryRenderQueues::Queue& queue, const glm::vec4& colour, const quilm3d::BaseCamera& camera,
               const glm::mat4& view, const glm::mat4& projection, float opacity)
{
    const quilm3d::Shader* shader = useShader("line_smooth");
    if (!shader)
        return;
    setCameraUniforms(*shader, view, projection);
    shader->setUniform("viewport", resolutionOf(camera));
    shader->setUniform("opacity", opacity);
    shader->setUniform("color", colour);
    renderWireframeGeometryQueue(queue, shader);
}

void drawMesh(quilm3d::ObjectInstance& instance, GLenum primitive)
{
    quilm3d::RenderMesh* mesh = instance.getRenderMesh();
    if (!mesh)
        return;
    mesh->update();
    mesh->bind();
    quilm3d::GLFunctions& f = quilm3d::gl();
    // Without this, OpenGL ignores the point size a vertex shader writes and uses its fixed one.
    if (primitive == GL_POINTS)
        f.glEnable(GL_PROGRAM_POINT_SIZE);
    // An unknown index count becomes 0, which draws nothing.
    const auto count = static_cast<GLsizei>(mesh->getIndicesCount().value_or(0));
    f.glDrawElements(primitive, count, GL_UNSIGNED_INT, nullptr);
}

} // namespace

void renderGeometry(const quilm3d::BaseCamera& camera, const GeometryRenderQueues& queues)
{
    const glm::mat4 view = camera.getLookAt();
    const glm::mat4 projection = camera.getProjection();
    const glm::vec3 forward = camera.getForward();
    // Seams and stretch colours of the shown channel, if they became visible since the channel switch.
    updateChannelOverlays();
    // The bits are read once and serve the whole frame, so look, light and overlays agree.
    const std::uint32_t flags = getDisplayParams().flags;
    const float opacity = viewmodeHandler.get3DOpacity();

    quilm3d::GLFunctions& f = quilm3d::gl();
    // Both sides of a face are drawn, so open meshes can be seen from behind.
    f.glDisable(GL_CULL_FACE);
    f.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    f.glEnable(GL_POLYGON_OFFSET_FILL);
    // Adds depth to filled triangles, not to lines. Wireframe and seam lines share positions with
    // the surface and would otherwise flicker in and out of it.
    f.glPolygonOffset(1.0f, 1.0f);

    glm::vec3 lightDirWS(0.f);
    // The light turns with the camera: forward (0, 0, -1) gives (0.5, 0.5, -0.5), normalised to
    // about (0.58, 0.58, -0.58). For a unit forward the sum cannot be zero, as the offset is only
    // 0.87 long. The matcap look does not use it.
    if (!(flags & displayMatcap))
        lightDirWS = glm::normalize(forward + glm::vec3(0.5f));

    const Look look = setUpLook(flags, camera, view, projection, lightDirWS, opacity);
    if (look.shader)
        renderSolidGeometryQueue(queues.solid, look.shader, static_cast<std::int32_t>(look.primitive));
    f.glDisable(GL_POLYGON_OFFSET_FILL);

    if (flags & displayWireframe)
        drawLines(queues.wireframe, wireframeColor, camera, view, projection, opacity);
    if (flags & displaySeams)
        drawLines(queues.seams, seamColor, camera, view, projection, opacity);
}

void renderSolidGeometryQueue(const GeometryRenderQueues::Queue& queue, const quilm3d::Shader* shader,
                              std::int32_t primitive)
{
    // Fetched once for the pass and looked up by object index, with 1 meaning selected.
    const std::vector<std::uint8_t> selection =
        SceneStorage::get().getObjectSelectionList(getRendererStorage().getActiveSceneId(), false);
    // A shader without this uniform draws selected objects untinted.
    const bool tints = shader->getUniforms().contains("forceColor");
    for (const auto& entry : queue) {
        // The lock keeps the instance alive while it is drawn; entries whose instance is gone are
        // skipped.
        const auto instance = entry.lock();
        if (!instance)
            continue;
        const std::uint32_t index = requireObjectIndexTag(*instance);
        if (tints) {
            // An index past the end of the list counts as not selected.
            const bool selected = index < selection.size() && selection[index] == 1;
            // Written for unselected objects too, because a uniform keeps its value between draws
            // and the tint would carry over to the next object. Weight 0 leaves the surface colour
            // unchanged.
            shader->setUniform("forceColor", selected ? selectionColor : glm::vec4(0.f));
        }
        shader->setUniform("model", instance->getTm());
        drawMesh(*instance, static_cast<GLenum>(primitive));
    }
}

void renderWireframeGeometryQueue(const GeometryRenderQueues::Queue& queue, const quilm3d::Shader* shader)
{
    for (const auto& entry : queue) {
        const auto instance = entry.lock();
        if (!instance)
            continue;
        const quilm3d::Material* material = instance->getMaterial();
        if (!material) {
            safelog::error("Line instance {} has no material, ending the line pass", instance->getName());
            return;
        }
        // Applied after the values of drawLines, so a material parameter of the same name, such as
        // "color", overrides the pass. It also stays set for later instances that do not set it
        // themselves.
        for (const auto& [name, value] : material->getShaderParams())
            shader->setUniform(name, value);
        shader->setUniform("model", instance->getTm());
        // Indices are taken in pairs, which is how updateSeamOi lays out its points.
        drawMesh(*instance, GL_LINES);
    }
}

} // namespace gl
