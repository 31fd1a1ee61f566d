#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "Raster.h"

// How a matcap sphere is shaded. The plain kinds are lit materials; the others are looks of their own.
enum class MatcapKind { Lit, Normals, XRay, Galaxy, Aurora, PinkBands };

struct MatcapMaterial {
    MatcapKind kind = MatcapKind::Lit;
    glm::vec3 base{0.8f};   // display colour of the surface
    float roughness = 0.5f; // 0 mirror-like highlight .. 1 broad sheen
    float metallic = 0.0f;  // 1 tints reflections with the base colour and drops the diffuse part
    float specular = 0.5f;  // strength of the light highlights
    std::uint32_t seed = 1; // stars and nebula of the galaxy look
};

constexpr int matcapSize = 256;

// A 256 x 256 RGB image of a sphere seen from the front. Outside the disc each pixel takes the colour of
// the nearest rim point, so filtering at the silhouette never pulls in black.
Raster renderMatcap(const MatcapMaterial& material);
