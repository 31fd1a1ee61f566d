/*
 * Applies the current mouse action to a camera. Each update asks the mouse intake under its own
 * context, View3D or ViewUV, and passes on the delta with the drag's start, which GeoCamera needs
 * to tell one drag from the next.
 */
#include "Navigation.h"

#include <MouseInput.h>
#include <RendererStorage.h>
#include <UVCameraStore.h>

namespace gl {

UVCamera& getActiveUVCamera()
{
    return uvCameraStore.get(rendererStorage.getActiveSceneId());
}

void updateCamera(GeoCamera& camera)
{
    glm::vec2 start{0.f}, delta{0.f};
    switch (MouseInput::get().getMouseAction(start, delta, MouseContext::View3D)) {
    case MouseAction::Pan:
        camera.pan(delta, start);
        break;
    case MouseAction::Rotate:
        camera.rotate(delta, start);
        break;
    case MouseAction::Zoom:
        camera.zoom(delta, start);
        break;
    default:
        break;
    }
}

void updateUVCamera(UVCamera& camera, std::int32_t viewHeight)
{
    glm::vec2 start{0.f}, delta{0.f};
    switch (MouseInput::get().getMouseAction(start, delta, MouseContext::ViewUV)) {
    case MouseAction::Zoom:
        camera.scale(delta, start);
        break;
    case MouseAction::Pan:
        // A delta of 50 in a view 500 high pans by 0.1; the test prevents a division by zero.
        if (viewHeight != 0)
            camera.pan(delta / static_cast<float>(viewHeight), start);
        break;
    default:
        break;
    }
}

} // namespace gl
