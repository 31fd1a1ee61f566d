/*
 * Keeps the one display state and edits its flags so that a look switch and an overlay toggle
 * leave each other's bits alone.
 */
#include "DisplayParams.h"

namespace gl {

namespace {

DisplayParams displayParams;

void switchLook(std::uint32_t lookBits)
{
    // From wireframe with matcap (1 + 8 + 16 = 25), switching to stretch keeps 1 and adds 64,
    // giving 65.
    displayParams.flags = (displayParams.flags & overlayBits) | lookBits;
}

void setBit(std::uint32_t bit, bool enable)
{
    displayParams.flags = enable ? (displayParams.flags | bit) : (displayParams.flags & ~bit);
}

} // namespace

DisplayParams& getDisplayParams()
{
    return displayParams;
}

void switchPointcloudShader()
{
    switchLook(displayPointCloud);
}

void switchCheckerTextureShader()
{
    switchLook(displayChecker);
}

void switchStretchColorShader()
{
    switchLook(displayStretch);
}

void switchMatcapSSAOShader()
{
    switchLook(displayMatcap | displayAmbientOcclusion);
}

void enableWireframeRendering(bool enable)
{
    setBit(displayWireframe, enable);
}

void enableSeamsRendering(bool enable)
{
    setBit(displaySeams, enable);
}

} // namespace gl
