/*
 * Carries out the looks through the drawing module's switches. Point cloud, checker, stretch and
 * matcap select a shader, while wireframe and seams read the current flag and set its opposite, so
 * a second run undoes the first.
 */
#include "LookEffects.h"

#include <DisplayParams.h>
#include <MatcapTexture.h>
#include <SafeLog.h>

void LooksManagerEffectPointCloud::run()
{
    safelog::trace("switching to point cloud shader");
    gl::switchPointcloudShader();
}

void LooksManagerEffectWireframe::run()
{
    safelog::trace("toggle wireframe display");
    gl::enableWireframeRendering(!(gl::getDisplayParams().flags & gl::displayWireframe));
}

void LooksManagerEffectSeams::run()
{
    safelog::trace("toggle seam display");
    gl::enableSeamsRendering(!(gl::getDisplayParams().flags & gl::displaySeams));
}

void LooksManagerEffectChecker::run()
{
    safelog::trace("switching to checker texture shader");
    // For this look path is only the menu icon, so the texture is loaded under its own name. The
    // matcap look uses path for both.
    const auto bytes = LooksManager::loadBitmap(LooksManager::getResourcePath(LooksManager::texChecker));
    gl::switchMatcapTexture(bytes, LooksManager::texChecker);
    gl::switchCheckerTextureShader();
}

void LooksManagerEffectStretch::run()
{
    safelog::trace("switching to stretch color shader");
    gl::switchStretchColorShader();
}

void LooksManagerEffectMatcap::run()
{
    safelog::trace("switching to matcap shader {}", path);
    gl::switchMatcapTexture(LooksManager::loadBitmap(path), path);
    gl::switchMatcapSSAOShader();
}
