#include "FBORenderer.h"

#include "ViewportGpuRelease.h"

#include <BuiltinShaders.h>
#include <DisplayParams.h>
#include <FileIO.h>
#include <GeneratedImageCache.h>
#include <LooksManager.h>
#include <MatcapTexture.h>
#include <RendererStorage.h>
#include <SafeLog.h>
#include <Signaling.h>
#include <UpdateCheck.h>
#include <ViewportFrame.h>
#include <quilm3d/GLFunctions.h>
#include <view/ViewmodeHandler.h>

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QQuickOpenGLUtils>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Once per process, for the first renderer only.
void beginRun()
{
    static bool begun = false;
    if (begun)
        return;
    begun = true;
    safelog::info("Begin user interaction");
    UpdateCheck().run();
}

// Points the views at a request's scene for one piece of offscreen work and back again afterwards.
class ShownScene {
public:
    explicit ShownScene(const uuids::uuid& scene) : previous(getRendererStorage().exchangeActiveSceneId(scene)) {}
    ~ShownScene() { getRendererStorage().exchangeActiveSceneId(previous); }
    ShownScene(const ShownScene&) = delete;
    ShownScene& operator=(const ShownScene&) = delete;

private:
    uuids::uuid previous;
};

// A request is served for its scene while that scene is still held; one unloaded since is dropped (its
// pictures would outlive it in the cache). The nil id stands for "no scene": its pictures are empty.
bool canServe(const uuids::uuid& scene)
{
    return scene.is_nil() || getRendererStorage().findScene(scene) != nullptr;
}

} // namespace

FBORenderer::FBORenderer()
{
    gl::initPipeline();
    compileEmbeddedShaders();
    const std::string path = ":/Tarvolo/assets/" + LooksManager::texDefault;
    const QByteArray bytes = LooksManager::loadBinaryFileFromQRC(path);
    gl::loadDefaultMatcapTexture(std::vector<unsigned char>(bytes.begin(), bytes.end()), path);
    beginRun();
}

FBORenderer::~FBORenderer()
{
    // Qt Quick ends the renderer with the scene graph, while the item's context is still current: the
    // last chance to free the GPU objects that process-wide state holds.
    if (QOpenGLContext::currentContext())
        releaseViewportGpuResources();
}

QOpenGLFramebufferObject* FBORenderer::createFramebufferObject(const QSize& size)
{
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    return new QOpenGLFramebufferObject(size, format);
}

void FBORenderer::synchronize(QQuickFramebufferObject* item)
{
    auto* viewport = static_cast<FboInSGRenderer*>(item);
    if (!followUpFrame)
        followUpFrame = viewport->followUpFrame;
    styleColoursNumber = viewport->styleColoursNumber;
    bool taken = false;
    for (const ThumbnailRequest& request : viewport->pendingThumbnails) {
        addThumbnailRequest(pendingThumbnails, request);
        taken = true;
    }
    viewport->pendingThumbnails.clear();
    if (!viewport->pendingUVIconChannels.empty()) {
        pendingUVIconChannels.insert(pendingUVIconChannels.end(), viewport->pendingUVIconChannels.begin(),
                                     viewport->pendingUVIconChannels.end());
        viewport->pendingUVIconChannels.clear();
        taken = true;
    }
    if (taken)
        update();
}

void FBORenderer::requestNextFrame()
{
    update();
    if (followUpFrame)
        followUpFrame->store(true);
}

void FBORenderer::render()
{
    QOpenGLFramebufferObject* fbo = framebufferObject();
    const QSize size = fbo->size();

    if (uvIconsReady) {
        uvIconsReady = false;
        signaling.emitUpdateUVIcons();
    }
    if (thumbnailsReady) {
        thumbnailsReady = false;
        signaling.emitUpdateThumbnails();
    }
    if (uvIconsDue) {
        uvIconsDue = false;
        renderDueUVIcons();
        uvIconsReady = true;
        requestNextFrame();
    }
    // Icons are drawn in the frame after their request arrived (after the UV updates queued with them
    // reached the views) and announced in the frame after that.
    if (!pendingUVIconChannels.empty()) {
        uvIconsDue = true;
        requestNextFrame();
    }

    // The frame fills only the views: cleared first, the margins never keep an older picture (margins
    // that grew would otherwise still show the views' old edge).
    fbo->bind();
    QOpenGLFunctions* functions = QOpenGLContext::currentContext()->functions();
    functions->glClearColor(0.f, 0.f, 0.f, 0.f);
    functions->glClear(GL_COLOR_BUFFER_BIT);
    if (gl::render(fbo->handle(), size.width(), size.height()))
        requestNextFrame();

    if (!pendingThumbnails.empty()) {
        renderThumbnails(size);
        thumbnailsReady = true;
        requestNextFrame();
    }

    // Qt's reset unbinds the element buffer before the vertex array: with one of ours still bound, it
    // would take that array's index buffer away and the next draw would read indices from nowhere.
    quilm3d::gl().glBindVertexArray(0);
    QQuickOpenGLUtils::resetOpenGLState();
}

void FBORenderer::renderDueUVIcons()
{
    QOpenGLFramebufferObject icon(uvIconSize, uvIconSize, GL_TEXTURE_2D);
    for (const UVIconRequest& request : pendingUVIconChannels) {
        if (request.channel >= FileIO::numMapChannels() || !canServe(request.scene))
            continue;
        const ShownScene shown(request.scene);
        const uuids::uuid scene = gl::uvScreenshot(icon.handle(), uvIconSize, uvIconSize, request.channel);
        GeneratedImageCache::get().addImage(icon.toImage(false), scene, std::to_string(request.channel),
                                            styleColoursNumber);
    }
    pendingUVIconChannels.clear();
}

void FBORenderer::renderThumbnails(const QSize& size)
{
    // Thumbnails always show the default look; the user's look, view and fade come back before the next
    // frame.
    const std::string lookPath = gl::getActiveMatcapPath();
    const gl::DisplayParams display = gl::getDisplayParams();
    const ViewmodeHandler viewMode = gl::viewmodeHandler;
    LooksManager::get().switchToDefault();

    // Drawn beside the item's framebuffer, so the frame on screen never shows another scene or look.
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    QOpenGLFramebufferObject target(size, format);
    // The frame fills only the views; the margins stay as cleared here.
    target.bind();
    QOpenGLFunctions* functions = QOpenGLContext::currentContext()->functions();
    functions->glClearColor(0.f, 0.f, 0.f, 0.f);
    functions->glClear(GL_COLOR_BUFFER_BIT);
    std::int32_t top = 0, right = 0, bottom = 0, left = 0;
    gl::getViewportMargins(top, right, bottom, left);
    // Exactly the area of the views: the margins' inner corners, both inclusive.
    const QRect views(QPoint(left, top), QPoint(size.width() - 1 - right, size.height() - 1 - bottom));
    for (const ThumbnailRequest& request : pendingThumbnails) {
        if (!canServe(request.scene))
            continue;
        const ShownScene shown(request.scene);
        gl::viewmodeHandler = viewMode;
        if (request.in3DView)
            gl::viewmodeHandler.enable3DView(true);
        gl::render(target.handle(), size.width(), size.height());
        GeneratedImageCache::get().addImage(target.toImage(false).copy(views), request.scene, "icon",
                                            styleColoursNumber);
    }
    pendingThumbnails.clear();

    LooksManager::get().switchToLook(lookPath, display.flags);
    gl::getDisplayParams().uvTiling = display.uvTiling;
    gl::viewmodeHandler = viewMode;
}

QQuickFramebufferObject::Renderer* FboInSGRenderer::createRenderer() const
{
    return new FBORenderer();
}
