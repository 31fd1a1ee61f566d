#include "FboInSGRenderer.h"

#include <algorithm>

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <DataProcessingScheduler.h>
#include <FileIO.h>
#include <GeneratedImageCache.h>
#include <RendererStorage.h>

FboInSGRenderer::~FboInSGRenderer()
{
    // A running job holds copies of this item's address in its callback and writes the scene it packs;
    // quitting cancels it and waits, so nothing it reports outlives the window.
    DataProcessingScheduler::shutdown();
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
    if (std::find(pendingScreenshotIds.begin(), pendingScreenshotIds.end(), scene) == pendingScreenshotIds.end())
        pendingScreenshotIds.push_back(scene);
    update();
}

void dispatchToMainThread(const std::function<void()>& function)
{
    auto* timer = new QTimer();
    timer->moveToThread(QCoreApplication::instance()->thread());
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
