#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QQuickFramebufferObject>
#include <QString>

#include <Uuid.h>

// A UV icon for the renderer to draw: one channel of the scene it was asked for. Requests made before
// one frame may be for different scenes (two loads finishing before a frame), so each keeps its scene.
struct UVIconRequest {
    uuids::uuid scene;
    std::uint32_t channel = 0;
    bool operator==(const UVIconRequest&) const = default;
};

// The viewport item, known to the QML as `Renderer`: it owns the link to the viewport renderer and is
// the one object through which the QML reaches the application core. The invokables for scenes,
// packing and channels, and input, views and preferences live in files of their own beside this one.
class FboInSGRenderer : public QQuickFramebufferObject {
    Q_OBJECT
    Q_CLASSINFO("QML.Element", "Renderer")

public:
    FboInSGRenderer() = default;
    ~FboInSGRenderer() override;

    Renderer* createRenderer() const override;

    Q_INVOKABLE bool areUVIconsReady() const;
    // For the active scene.
    Q_INVOKABLE void createUVIcon(std::uint32_t channel);
    Q_INVOKABLE void createUVIcons();
    // Every channel of a scene that need not be the active one (a load that just finished).
    void createUVIcons(const uuids::uuid& scene);
    // The thumbnail of the scene `id` (the active scene when the text is no scene id).
    Q_INVOKABLE void makeScreenshot(const QString& id);

    // Requests for the next frame, taken over by the renderer when the scene graph synchronises.
    // Thumbnails: each scene once, in request order.
    std::vector<uuids::uuid> pendingScreenshotIds;
    std::vector<UVIconRequest> pendingUVIconChannels;
};

// Runs a copy of `function` later on the application's main thread, from any thread.
void dispatchToMainThread(const std::function<void()>& function);
