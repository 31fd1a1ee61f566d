#include "FboInSGRenderer.h"

#include <algorithm>
#include <optional>
#include <string>

#include <QCoreApplication>
#include <QMetaObject>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QQuickOpenGLUtils>
#include <QQuickView>
#include <QQuickWindow>
#include <QRunnable>
#include <QSGRendererInterface>
#include <QThread>
#include <QTimer>

#include <DataProcessingScheduler.h>
#include <FileIO.h>
#include <GeneratedImageCache.h>
#include <RendererStorage.h>
#include <Signaling.h>

FboInSGRenderer::~FboInSGRenderer()
{
    // A running job holds copies of this item's address in its callback and writes the scene it packs;
    // quitting cancels it and waits, so nothing it reports outlives the window.
    DataProcessingScheduler::shutdown();
    // A load that is still running posts its result to an item that is gone; wait for it while the
    // application object, which the posting needs, still exists.
    waitForSceneLoad();
}

void FboInSGRenderer::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemSceneChange && value.window) {
        // Queued: it runs on the GUI thread after the render loop has finished the frame, when a
        // request for the next one always holds.
        connect(value.window, &QQuickWindow::afterFrameEnd, this, &FboInSGRenderer::requestFollowUpFrame,
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
    }
    QQuickFramebufferObject::itemChange(change, value);
}

void FboInSGRenderer::requestFollowUpFrame()
{
    if (followUpFrame->exchange(false))
        update();
}

void FboInSGRenderer::runWithGLContext(const std::function<void()>& work)
{
    QQuickWindow* view = window();
    if (!view) {
        work();
        return;
    }
    auto* context = static_cast<QOpenGLContext*>(
        view->rendererInterface()->getResource(view, QSGRendererInterface::OpenGLContextResource));
    if (context && context->thread() == QThread::currentThread() && context->makeCurrent(view)) {
        work();
        // Leave none of our bindings to the scene graph. The vertex array goes first: the reset unbinds
        // the element buffer, which would otherwise take the indices from a mesh's vertex array.
        context->extraFunctions()->glBindVertexArray(0);
        QQuickOpenGLUtils::resetOpenGLState();
        return;
    }
    // No context yet (before the first frame) or it lives on a render thread: the scene graph runs the
    // job there with the context current, before it takes over the item's requests.
    view->scheduleRenderJob(QRunnable::create(work), QQuickWindow::BeforeSynchronizingStage);
    update();
}

double FboInSGRenderer::devicePixelRatio() const
{
    const QQuickWindow* view = signaling.getView();
    if (!view)
        view = window();
    return view ? view->effectiveDevicePixelRatio() : 1.0;
}

bool FboInSGRenderer::areUVIconsReady() const
{
    const auto lastChannel = std::to_string(FileIO::numMapChannels() - 1);
    return GeneratedImageCache::get().imageExists(getRendererStorage().getActiveSceneId(), lastChannel);
}

void FboInSGRenderer::createUVIcon(std::uint32_t channel)
{
    // The renderer skips channels past the last one.
    pendingUVIconChannels.push_back({getRendererStorage().getActiveSceneId(), channel});
    update();
}

void FboInSGRenderer::createUVIcons()
{
    createUVIcons(getRendererStorage().getActiveSceneId());
}

void FboInSGRenderer::createUVIcons(const uuids::uuid& scene)
{
    for (std::uint32_t channel = 0; channel < FileIO::numMapChannels(); ++channel)
        pendingUVIconChannels.push_back({scene, channel});
    update();
}

void FboInSGRenderer::makeScreenshot(const QString& id)
{
    const uuids::uuid scene = uuids::uuid::from_string(id.toStdString()).value_or(getRendererStorage().getActiveSceneId());
    requestThumbnail({scene});
}

void addThumbnailRequest(std::vector<ThumbnailRequest>& requests, const ThumbnailRequest& request)
{
    const auto sameScene = [&request](const ThumbnailRequest& pending) { return pending.scene == request.scene; };
    const auto pending = std::find_if(requests.begin(), requests.end(), sameScene);
    if (pending == requests.end())
        requests.push_back(request);
    else
        pending->in3DView = pending->in3DView || request.in3DView;
}

void FboInSGRenderer::requestThumbnail(const ThumbnailRequest& request)
{
    addThumbnailRequest(pendingThumbnails, request);
    update();
}

bool FboInSGRenderer::drawnInOtherColours(const uuids::uuid& scene, const std::string& name) const
{
    const std::optional<std::uint64_t> colours = GeneratedImageCache::get().imageColours(scene, name);
    return colours && *colours != styleColoursNumber;
}

void FboInSGRenderer::remakeStaleUVIcons(const uuids::uuid& scene)
{
    for (std::uint32_t channel = 0; channel < FileIO::numMapChannels(); ++channel)
        if (drawnInOtherColours(scene, std::to_string(channel)))
            pendingUVIconChannels.push_back({scene, channel});
    update();
}

void FboInSGRenderer::remakeStaleThumbnails()
{
    for (const RendererStorage::SceneEntry& entry : getRendererStorage().getScenes())
        if (drawnInOtherColours(entry.id, "icon"))
            requestThumbnail({entry.id, true});
}

void dispatchToMainThread(const std::function<void()>& function)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return; // the application is gone: there is no main thread left to run it
    auto* timer = new QTimer();
    timer->moveToThread(application->thread());
    timer->setSingleShot(true);
    QObject::connect(
        timer, &QTimer::timeout, timer,
        [function, timer]() {
            function();
            timer->deleteLater();
        },
        Qt::DirectConnection);
    // Started by a queued call, so the start, the timeout and the call all happen on the main thread,
    // after whatever was queued there before.
    QMetaObject::invokeMethod(timer, "start", Qt::QueuedConnection, Q_ARG(int, 0));
}
