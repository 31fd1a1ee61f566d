#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <QQuickFramebufferObject>
#include <QString>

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
    Q_INVOKABLE void createUVIcon(std::uint32_t channel);
    Q_INVOKABLE void createUVIcons();
    Q_INVOKABLE void makeScreenshot(const QString& id);

    // Requests for the next frame, taken over by the renderer when the scene graph synchronises.
    std::optional<QString> pendingScreenshotId;
    std::vector<std::uint32_t> pendingUVIconChannels;
};

// Runs a copy of `function` later on the application's main thread, from any thread.
void dispatchToMainThread(const std::function<void()>& function);
