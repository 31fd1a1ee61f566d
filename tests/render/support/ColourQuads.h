#pragma once

#include <quilm3d/Mesh.h>
#include <quilm3d/Shader.h>

#include <memory>

// A tiny drawing fixture: a program that passes positions (clip space) and vertex colours through,
// and a mesh of two quads, red over the left half of the target and blue over the right half, both
// below y = 0.5 in clip space, so the top strip keeps the clear colour.
namespace gltest {

std::unique_ptr<quilm3d::Shader> vertexColourShader();
std::shared_ptr<quilm3d::Mesh> twoColourQuads();

// Named points of a 160 x 100 target for the quads above (GL rows, bottom up).
struct QuadPoints {
    static constexpr int leftX = 40, rightX = 120, lowY = 30, topY = 90;
};

} // namespace gltest
