/*
 * Empties the viewport's process-wide GPU state, scenes first, then shared buffers, blitter,
 * matcap and shaders.
 */
#include "ViewportGpuRelease.h"

#include <Blit.h>
#include <FrameState.h>
#include <GeometryPass.h>
#include <MatcapTexture.h>
#include <RendererStorage.h>
#include <quilm3d/ShaderCache.h>

#include <vector>

void releaseViewportGpuResources()
{
    RendererStorage& storage = getRendererStorage();
    // The ids are copied first, so unloadScene() does not run while the list from getScenes() is
    // being walked.
    std::vector<uuids::uuid> ids;
    for (const RendererStorage::SceneEntry& entry : storage.getScenes())
        ids.push_back(entry.id);
    for (const uuids::uuid& id : ids)
        storage.unloadScene(id);
    gl::framebufferMainMSAA.reset();
    gl::ssao.release();
    renderer::releaseBlitter();
    gl::getActiveMatcap() = {};
    quilm3d::purgeAllShaders();
}
