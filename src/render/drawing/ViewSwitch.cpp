/*
 * Passes view changes on to the shared view mode handler and single UV mesh builds to the loader.
 */
#include "ViewSwitch.h"

#include <RendererStorage.h>
#include <Signaling.h>
#include <UVLoader.h>
#include <view/ViewmodeHandler.h>

namespace gl {

void loadUV(const uuids::uuid& scene, std::uint32_t object, std::uint32_t channel)
{
    // The id is left empty here, whereas updateUVs passes the id of the instance it rebuilds.
    if (quilm3d::Scene* held = getRendererStorage().findScene(scene))
        UVLoader::addUV(held, object, channel, {});
}

void toggleViewMode()
{
    viewmodeHandler.toggleView();
    // Asked after the toggle, so listeners get the new state.
    signaling.emitViewmodeChanged(viewmodeHandler.is3DActive());
}

std::uint32_t getActiveViewMode()
{
    return viewmodeHandler.getActiveViewMode();
}

void toggleViewModeTo3D(bool immediate)
{
    viewmodeHandler.enable3DView(immediate);
}

void toggleViewModeToUV(bool immediate)
{
    viewmodeHandler.enableUVView(immediate);
}

} // namespace gl
