#include "ViewportFrame.h"

#include "FrameState.h"

#include <DisplayParams.h>
#include <GeometryPass.h>
#include <GeometryQueues.h>
#include <MouseInput.h>
#include <Navigation.h>
#include <Picking.h>
#include <RendererStorage.h>
#include <SceneStorage.h>
#include <Signaling.h>
#include <UVPasses.h>
#include <UVUpdates.h>
#include <view/FrameClock.h>
#include <view/ViewmodeHandler.h>

#include <Blit.h>
#include <SafeLog.h>

#include <quilm3d/EngineFiles.h>
#include <quilm3d/GLFunctions.h>

#include <algorithm>
#include <limits>

namespace gl {

namespace {

FrameClock frameClock;

constexpr std::uint32_t noObject = std::numeric_limits<std::uint32_t>::max();

void setMultisampling(bool enable)
{
    quilm3d::GLFunctions& f = quilm3d::gl();
    if (enable)
        f.glEnable(GL_MULTISAMPLE);
    else
        f.glDisable(GL_MULTISAMPLE);
}

// The occlusion passes run only for looks that sample their result. They leave culling and blending off
// and depth testing and writing on; the frame sets the same state itself, so skipping them changes
// nothing else in the picture.
void renderAmbientOcclusion(const quilm3d::BaseCamera& camera,
                            const std::vector<std::shared_ptr<quilm3d::ObjectInstance>>& instances,
                            std::int32_t width, std::int32_t height)
{
    if (looksSampleAmbientOcclusion(getDisplayParams().flags)) {
        ssao.resize(width, height);
        ssao.render(camera, instances);
    }
    quilm3d::GLFunctions& f = quilm3d::gl();
    f.glDisable(GL_CULL_FACE);
    f.glDisable(GL_BLEND);
    f.glEnable(GL_DEPTH_TEST);
    f.glDepthMask(GL_TRUE);
}

// A left click selects only in the 3D view; a click in the UV view is dropped with the frame's end. The
// mouse position is in item pixels, the camera's viewport starts at the margins' corner.
void pickObject(const quilm3d::BaseCamera& camera,
                const std::vector<std::shared_ptr<quilm3d::ObjectInstance>>& instances)
{
    MouseInput& mouse = MouseInput::get();
    bool dragging = false;
    const glm::vec2 position = mouse.getMousePosition(dragging);
    bool additive = false;
    const MouseAction action = mouse.getMouseAction(additive, MouseContext::None);
    if (action != MouseAction::Select || !viewmodeHandler.is3DActive())
        return;
    const glm::vec2 inView = position - glm::vec2(static_cast<float>(marginLeft), static_cast<float>(marginTop));
    const quilm3d::ObjectInstance* hit = getRaySceneIntersectionNearest(instances, camera.raycast2dPoint(inView));
    const std::uint32_t index = hit ? hit->getObjectIndexTag().value_or(noObject) : noObject;
    const uuids::uuid sceneId = getRendererStorage().getActiveSceneId();
    signaling.emitUpdateObjectsList(SceneStorage::get().adjustObjectSelection(sceneId, index, additive));
    signaling.emitObjectSelectionChanged();
}

void drawViews(const quilm3d::BaseCamera& camera, const GeometryRenderQueues& queues,
               const std::vector<std::shared_ptr<quilm3d::ObjectInstance>>& instances, glm::ivec2 view)
{
    UVCamera& uvCamera = getActiveUVCamera();
    uvCamera.setViewport(glm::ivec4(0, 0, view.x, view.y));
    if (!viewmodeHandler.is3DActive())
        updateUVCamera(uvCamera, view.y);

    pickObject(camera, instances);

    quilm3d::GLFunctions& f = quilm3d::gl();
    f.glEnable(GL_BLEND);
    f.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    renderUVGuides(uvCamera);
    setMultisampling(antiAliasUV);
    renderUV(uvCamera, false);
    setMultisampling(false);

    // Until the fade rests fully on the UV view, the geometry is drawn over the UV edges.
    if (viewmodeHandler.is3DInForeground())
        f.glClear(GL_DEPTH_BUFFER_BIT);

    setMultisampling(antiAliasGeo);
    renderGeometry(camera, queues);
    setMultisampling(false);
    f.glDisable(GL_BLEND);
}

} // namespace

void initPipeline()
{
    renderer::initGL();
    initializeFramebuffers();
    ssao.initialize(640, 400, 1);
    ssao.setRadiusAndBias({16.f, 0.2f});
    getDisplayParams().flags = displayMatcap | displayAmbientOcclusion;
}

float getDelta(bool raw)
{
    const float limited = frameClock.tick(static_cast<std::uint64_t>(quilm3d::getSystemTimeUsec()));
    return raw ? frameClock.lastRawSeconds() : limited;
}

void updateSSAORadiusBias(float radius, float bias)
{
    ssao.setRadiusAndBias({radius, bias});
}

bool render(std::uint32_t fbo, std::int32_t width, std::int32_t height)
{
    // Without the pipeline nothing can be drawn, and the fade and camera are left where they are.
    if (!framebufferMainMSAA) {
        safelog::error("The viewport frame was asked to draw before its pipeline was set up");
        MouseInput::get().endFrame();
        return false;
    }
    const bool moving = viewmodeHandler.update(getDelta());
    updateUVs();

    const glm::ivec2 view(std::max(width - marginLeft - marginRight, 0),
                          std::max(height - marginTop - marginBottom, 0));

    RendererStorage& storage = getRendererStorage();
    GeoCamera& camera = storage.getActiveCamera();
    camera.setViewport(glm::ivec4(0, 0, view.x, view.y));
    if (viewmodeHandler.is3DActive())
        updateCamera(camera);

    const auto instances = storage.getActiveObjectInstances();
    const GeometryRenderQueues queues = updateRenderQueues(instances);

    renderAmbientOcclusion(camera, instances, width, height);

    quilm3d::GLFunctions& f = quilm3d::gl();
    quilm3d::Framebuffer& offscreen = *framebufferMainMSAA;
    offscreen.resize(view);
    offscreen.bind();
    f.glClearColor(0.f, 0.f, 0.f, 1.f);
    f.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const glm::ivec2 resolution = offscreen.getResolution();
    f.glViewport(0, 0, resolution.x, resolution.y);

    fillBackgroundGradient(glm::vec2(resolution), glm::vec2(0.f), glm::vec2(resolution));

    if (!storage.getActiveSceneId().is_nil())
        drawViews(camera, queues, instances, view);

    MouseInput::get().endFrame();

    // The item shows row 0 of its framebuffer at the top, so the copy is mirrored to stand upright.
    offscreen.unbind();
    f.glBindFramebuffer(GL_READ_FRAMEBUFFER, offscreen.getId());
    f.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    f.glBlitFramebuffer(0, 0, view.x, view.y, marginLeft, marginTop + view.y, marginLeft + view.x, marginTop,
                        GL_COLOR_BUFFER_BIT, GL_LINEAR);
    f.glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    return moving;
}

} // namespace gl
