#pragma once

#include <QQuickImageProvider>

// Serves the generated images to QML under "image://generatedImage/<scene uuid>/<name>[?anything]".
// The sources that use it are synchronous, so the engine calls it on the GUI thread like the cache's writers.
class QmlImageProvider : public QQuickImageProvider {
public:
    QmlImageProvider();
    ~QmlImageProvider() override;

    // The cached image at the size it was rendered (the requested size is not used); a null 0 x 0 image
    // for an id without "/", a scene text that is no UUID, or an unknown scene or name.
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};
