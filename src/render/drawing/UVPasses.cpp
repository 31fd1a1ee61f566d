/*
 * Draws the UV view of the active scene as indexed lines: the guide grid, and the edges of the
 * channel on display. Both passes find the scene and a named instance, share one shader set-up for
 * camera and colour, and then set opacity and model matrix for what they draw. If the scene, the
 * instance or the shader is missing, the pass returns without drawing. Blending is not set here;
 * it is up to the caller.
 */
#include "UVPasses.h"

#include "Colours.h"
#include "GeometryQueues.h"

#include <RendererStorage.h>
#include <SceneStorage.h>
#include <view/ViewmodeHandler.h>

#include <quilm3d/GLFunctions.h>
#include <quilm3d/RenderMesh.h>
#include <quilm3d/Scene.h>
#include <quilm3d/ShaderCache.h>

namespace gl {

namespace {

// Sets what stays the same for a whole pass and leaves the shader in use; opacity and model matrix
// are left to the caller. Null when the shader is not available.
const quilm3d::Shader* useUVShader(const quilm3d::BaseCamera& camera, const glm::vec4& colour)
{
    const quilm3d::Shader* shader = quilm3d::getShader("uvmap");
    if (!shader)
        return nullptr;
    quilm3d::gl().glDisable(GL_CULL_FACE);
    shader->use();
    shader->setUniform("view", camera.getLookAt());
    shader->setUniform("projection", camera.getProjection());
    shader->setUniform("lineColor", colour);
    return shader;
}

void drawLines(quilm3d::ObjectInstance& instance)
{
    quilm3d::RenderMesh* mesh = instance.getRenderMesh();
    if (!mesh)
        return;
    mesh->update();
    mesh->bind();
    // The null pointer means offset 0 in the bound index buffer, so the mesh must be bound first.
    // A mesh without an index count draws 0 indices.
    quilm3d::gl().glDrawElements(GL_LINES, static_cast<GLsizei>(mesh->getIndicesCount().value_or(0)),
                                 GL_UNSIGNED_INT, nullptr);
}

// A value of another type counts as absent, so the instance is skipped, where requireUVIndex in
// the update code would abort.
std::optional<std::uint32_t> uvIndexOf(const quilm3d::ObjectInstance& instance)
{
    const auto value = instance.getUserData("uvIndex");
    const auto* index = value ? std::get_if<std::uint32_t>(&*value) : nullptr;
    return index ? std::optional<std::uint32_t>(*index) : std::nullopt;
}

} // namespace

void renderUVGuides(const quilm3d::BaseCamera& camera)
{
    quilm3d::Scene* scene = getRendererStorage().findActiveScene();
    if (!scene)
        return;
    const auto guide = scene->findOiByName("uvGuide");
    if (!guide)
        return;
    const quilm3d::Shader* shader = useUVShader(camera, uvGuideColor);
    if (!shader)
        return;
    shader->setUniform("opacity", viewmodeHandler.getUVOpacity());
    shader->setUniform("model", guide->getTm());
    drawLines(*guide);
}

void renderUV(const quilm3d::BaseCamera& camera, bool fullOpacity)
{
    quilm3d::Scene* scene = getRendererStorage().findActiveScene();
    if (!scene)
        return;
    const uuids::uuid sceneId = getRendererStorage().getActiveSceneId();
    const std::vector<std::uint8_t> selection = SceneStorage::get().getObjectSelectionList(sceneId, true);
    const quilm3d::Shader* shader = useUVShader(camera, uvLineColor);
    if (!shader)
        return;
    const auto root = scene->findOiByName("uvRoot");
    if (!root)
        return;
    const std::uint32_t channel = getRendererStorage().getActiveUVMap();
    const float uvOpacity = viewmodeHandler.getUVOpacity();
    for (const std::uint8_t pass : {std::uint8_t{1}, std::uint8_t{0}}) {
        // With a UV opacity of 0.8, pass 1 draws at 0.8 and pass 0 at 0.2.
        shader->setUniform("opacity", fullOpacity ? 1.f : (pass == 1 ? uvOpacity : 0.25f * uvOpacity));
        for (const auto& entry : root->getChildren()) {
            const auto child = entry.lock();
            if (!child || !child->isRenderable())
                continue;
            const auto type = child->getTypeTag();
            const auto objectIndex = child->getObjectIndexTag();
            const auto uvIndex = uvIndexOf(*child);
            // An empty optional never equals a value, so a child without a type or channel tag is
            // skipped here too.
            if (type != 4u || !objectIndex || uvIndex != channel)
                continue;
            // The size is checked before the list is read; an object beyond its end counts as
            // unselected and is drawn in pass 0.
            const bool selected = *objectIndex < selection.size() && selection[*objectIndex] == 1;
            if (selected != (pass == 1))
                continue;
            shader->setUniform("model", child->getTm());
            drawLines(*child);
        }
    }
}

} // namespace gl
