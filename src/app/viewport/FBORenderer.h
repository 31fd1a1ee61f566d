#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include <QQuickFramebufferObject>

#include <Uuid.h>

#include "FboInSGRenderer.h"

class QOpenGLFramebufferObject;

// Draws the viewport item's frames. Qt Quick makes it when it first renders the item and calls it on
// the GUI thread (basic render loop) with the item's OpenGL context current. Before each frame it takes
// over the item's requests; a frame renders the UV icons that became due, then the views, then the
// thumbnails asked for, each for the scene it was requested for and stored with the number of the theme
// colours it was drawn in.
class FBORenderer : public QQuickFramebufferObject::Renderer {
public:
    static constexpr int uvIconSize = 144;

    FBORenderer();
    ~FBORenderer() override;

    void render() override;
    QOpenGLFramebufferObject* createFramebufferObject(const QSize& size) override;
    void synchronize(QQuickFramebufferObject* item) override;

private:
    // Asks for the next frame; the item asks again once this frame has ended.
    void requestNextFrame();
    void renderDueUVIcons();
    void renderThumbnails(const QSize& size);

    std::vector<ThumbnailRequest> pendingThumbnails;
    std::vector<UVIconRequest> pendingUVIconChannels;
    std::uint64_t styleColoursNumber = 0; // the item's, taken at each synchronisation
    bool uvIconsDue = false;      // render the pending icons in this frame
    bool uvIconsReady = false;    // icons were rendered last frame: announce them in this one
    bool thumbnailsReady = false; // thumbnails were rendered last frame: announce them in this one
    std::shared_ptr<std::atomic_bool> followUpFrame; // the item's, taken at the first synchronisation
};
