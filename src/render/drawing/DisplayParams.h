#pragma once

#include <cstdint>

namespace gl {

// Bits of DisplayParams::flags. The overlays (wireframe, seams) are independent of the look; exactly one
// look is set once the pipeline is up, and the matcap look always comes with its ambient occlusion.
enum DisplayFlag : std::uint32_t {
    displayWireframe = 1,
    displaySeams = 2,
    displayPointCloud = 4,
    displayMatcap = 8,
    displayAmbientOcclusion = 16,
    displayChecker = 32,
    displayStretch = 64,
};

constexpr std::uint32_t overlayBits = displayWireframe | displaySeams;

// The flags word of DisplayParams, as the thumbnail step saves and restores it.
using RenderStyle = std::uint32_t;

// What the 3D view shows: the look and overlay bits, and the checker's repetitions per UV unit.
struct DisplayParams {
    std::uint32_t flags = 0;
    float uvTiling = 1.0f;
};

// The module's one display state, for reading and for direct edits.
DisplayParams& getDisplayParams();

// Look switches: replace the look bits, keep both overlay bits.
void switchPointcloudShader();
void switchCheckerTextureShader();
void switchStretchColorShader();
void switchMatcapSSAOShader();

void enableWireframeRendering(bool enable);
void enableSeamsRendering(bool enable);

// Whether the look of these flags samples the ambient-occlusion result; the frame skips the occlusion
// passes when it does not (the picture is the same).
constexpr bool looksSampleAmbientOcclusion(std::uint32_t flags)
{
    return (flags & (displayMatcap | displayChecker)) != 0;
}

} // namespace gl
