/*
 * Shades a sphere pixel by pixel into an RGB image. renderMatcap turns each pixel into a unit
 * normal, shade picks a formula by material kind, and the linear-light result passes through
 * toDisplay before it becomes bytes. The galaxy and aurora looks build a temporary lit material
 * and finish in shadeLit, so a change to the lights or to shadeLit reaches them too. Nothing is
 * kept between calls: the material and its seed alone decide the picture.
 */
#include "Matcap.h"

#include <cmath>
#include <vector>

#include <glm/common.hpp>
#include <glm/exponential.hpp>
#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

namespace {

// The direction points from the surface towards the light and must have unit length, because its
// dot products are used as cosines. Colours are linear and may exceed 1; toDisplay clamps the
// final sum.
struct Light {
    glm::vec3 direction;
    glm::vec3 colour;
};

// Key light high on the left, cool fill low on the right, warm back light: no two quarter turns
// of the matcap look alike.
const Light lights[] = {
    {glm::normalize(glm::vec3(-0.55f, 0.65f, 0.55f)), glm::vec3(1.25f, 1.2f, 1.12f)},
    {glm::normalize(glm::vec3(0.75f, -0.25f, 0.6f)), glm::vec3(0.12f, 0.14f, 0.2f)},
    {glm::normalize(glm::vec3(0.35f, 0.55f, -0.75f)), glm::vec3(0.55f, 0.5f, 0.45f)},
};

// shadeLit also reads n.z directly as the cosine to the viewer, so changing this axis alone would
// make the two disagree.
const glm::vec3 viewDirection(0.0f, 0.0f, 1.0f);

// Sky above, darker ground below, a bright band at the horizon: what metals reflect.
glm::vec3 environment(const glm::vec3& direction)
{
    const float up = direction.y;
    const glm::vec3 sky(0.9f, 0.92f, 1.0f);
    const glm::vec3 ground(0.12f, 0.11f, 0.1f);
    glm::vec3 colour = glm::mix(ground, sky, glm::smoothstep(-0.35f, 0.45f, up));
    // A bell-shaped band centred just above the horizon: it adds 0.35 at up = 0.05 and only about
    // 0.07 at up = 0.25.
    colour += glm::vec3(0.35f) * std::exp(-40.0f * (up - 0.05f) * (up - 0.05f));
    return colour;
}

glm::vec3 reflectView(const glm::vec3& n)
{
    // Mirrors the view direction about n. The centre normal reflects straight back, a normal
    // tilted 45 degrees upwards reflects to (0, 1, 0), and a rim normal reflects to (0, 0, -1).
    return 2.0f * glm::dot(n, viewDirection) * n - viewDirection;
}

glm::vec3 shadeLit(const MatcapMaterial& m, const glm::vec3& n)
{
    const glm::vec3 base = toLinear(m.base);
    // The highlight exponent falls linearly with roughness: 300 at 0, 153 at 0.5, 6 at 1.
    const float shininess = glm::mix(300.0f, 6.0f, m.roughness);
    const glm::vec3 f0 = glm::mix(glm::vec3(0.04f), base, m.metallic);
    const float facing = 1.0f - glm::max(n.z, 0.0f);
    // Schlick's approximation: reflectance is f0 where the surface faces the viewer and rises to
    // white at the rim.
    const glm::vec3 fresnel = f0 + (glm::vec3(1.0f) - f0) * (facing * facing * facing * facing * facing);

    glm::vec3 diffuse(0.0f);
    glm::vec3 highlight(0.0f);
    for (const Light& light : lights) {
        const float wrap = 0.15f * m.roughness; // rough surfaces scatter a little past the terminator
        // Dividing by 1 + wrap keeps the peak at 1. At roughness 1 the light fades out at a cosine
        // of -0.15 instead of 0.
        const float lambert = glm::max((glm::dot(n, light.direction) + wrap) / (1.0f + wrap), 0.0f);
        diffuse += light.colour * lambert;
        const glm::vec3 half = glm::normalize(light.direction + viewDirection);
        const float nh = glm::max(glm::dot(n, half), 0.0f);
        // The factor makes narrow highlights brighter: about 4.8 at exponent 300 but 0.22 at
        // exponent 6.
        highlight += light.colour * (std::pow(nh, shininess) * (shininess + 8.0f) / 64.0f);
    }
    const glm::vec3 ambient = glm::mix(glm::vec3(0.02f, 0.018f, 0.016f), glm::vec3(0.07f, 0.075f, 0.09f), n.y * 0.5f + 0.5f);

    // Roughness bends the reflection towards the normal, which flattens the mirrored environment.
    // It must be normalised again because environment reads y as a height on the unit sphere.
    const glm::vec3 reflected = glm::normalize(glm::mix(reflectView(n), n, m.roughness * 0.8f));
    const glm::vec3 env = environment(reflected);

    glm::vec3 colour = base * (1.0f - m.metallic) * (ambient + diffuse * 0.85f);
    colour += m.metallic * base * env * glm::mix(1.0f, 0.6f, m.roughness);
    colour += fresnel * env * (0.25f * (1.0f - m.roughness));
    colour += highlight * m.specular * glm::mix(glm::vec3(1.0f), base, m.metallic) * 0.2f;
    return colour;
}

// Smooth value noise on a lattice, hashed by integers so that it is the same everywhere.
float latticeValue(int x, int y, int z, std::uint32_t seed)
{
    // Unsigned arithmetic wraps by definition, so negative lattice coordinates hash identically on
    // every platform. Multiplying between the coordinates makes their order matter.
    std::uint32_t h = seed * 0x9E3779B1u;
    h ^= std::uint32_t(x) * 0x85EBCA77u;
    h = (h ^ (h >> 15)) * 0x2C1B3C6Du;
    h ^= std::uint32_t(y) * 0xC2B2AE3Du;
    h = (h ^ (h >> 13)) * 0x297A2D39u;
    h ^= std::uint32_t(z) * 0x27D4EB2Fu;
    h = (h ^ (h >> 16)) * 0x85EBCA6Bu;
    h ^= h >> 13;
    // A float holds 24 bits exactly, so the result covers 0 to 1 with both ends included.
    return float(h & 0xFFFFFFu) / float(0xFFFFFF);
}

float valueNoise(const glm::vec3& p, std::uint32_t seed)
{
    // floor, not truncation, keeps the fraction in 0..1 for negative coordinates as well, and half
    // the sphere has those.
    const glm::vec3 cell = glm::floor(p);
    const glm::vec3 f = p - cell;
    // These weights have zero slope at the lattice points, which hides the cell borders.
    const glm::vec3 w = f * f * (3.0f - 2.0f * f);
    const int x = int(cell.x), y = int(cell.y), z = int(cell.z);
    float corners[8];
    // The bits of i select the corner: bit 0 steps x, bit 1 y, bit 2 z. Corner 5 is therefore (x +
    // 1, y, z + 1), the order the mixes below rely on.
    for (int i = 0; i < 8; ++i)
        corners[i] = latticeValue(x + (i & 1), y + ((i >> 1) & 1), z + (i >> 2), seed);
    const float x00 = glm::mix(corners[0], corners[1], w.x), x10 = glm::mix(corners[2], corners[3], w.x);
    const float x01 = glm::mix(corners[4], corners[5], w.x), x11 = glm::mix(corners[6], corners[7], w.x);
    return glm::mix(glm::mix(x00, x10, w.y), glm::mix(x01, x11, w.y), w.z);
}

float fractalNoise(glm::vec3 p, std::uint32_t seed)
{
    // The five amplitudes run from 0.5 down to 0.03125, so the sum never exceeds about 0.97.
    float sum = 0.0f, amplitude = 0.5f;
    for (int octave = 0; octave < 5; ++octave) {
        sum += amplitude * valueNoise(p, seed + octave);
        p *= 2.03f;
        amplitude *= 0.5f;
    }
    return sum;
}

// The direction is the normal at the star's centre. At a distance of radius from it the glow has
// dropped to 1/e of its brightness.
struct Star {
    glm::vec3 direction;
    float brightness;
    float radius;
};

std::vector<Star> makeStars(std::uint32_t seed)
{
    SeededRandom random(seed);
    std::vector<Star> stars;
    for (int i = 0; i < 140; ++i) {
        const float x = random.next01() * 2.0f - 1.0f;
        const float y = random.next01() * 2.0f - 1.0f;
        const float brightness = 0.3f + 0.7f * random.next01();
        const float radius = 0.006f + 0.012f * random.next01() * random.next01();
        // The limit keeps the square root real and leaves out stars at the very rim. A rejected
        // candidate has already used its random numbers, so moving this test ahead of the later
        // draws would change the star field.
        if (x * x + y * y < 0.97f)
            stars.push_back({glm::vec3(x, y, std::sqrt(1.0f - x * x - y * y)), brightness, radius});
    }
    return stars;
}

glm::vec3 shadeGalaxy(const MatcapMaterial& m, const glm::vec3& n, const std::vector<Star>& stars)
{
    const float cloud = fractalNoise(n * 2.6f + glm::vec3(3.1f), m.seed);
    // fractalNoise uses five consecutive seeds, so the offset of 17 keeps the dust octaves apart
    // from the cloud octaves.
    const float dust = fractalNoise(n * 5.0f - glm::vec3(1.7f), m.seed + 17);
    glm::vec3 colour = glm::mix(glm::vec3(0.01f, 0.005f, 0.04f), glm::vec3(0.22f, 0.03f, 0.3f), glm::smoothstep(0.35f, 0.75f, cloud));
    colour = glm::mix(colour, glm::vec3(0.05f, 0.2f, 0.5f), glm::smoothstep(0.5f, 0.8f, dust) * 0.7f);
    for (const Star& star : stars) {
        const glm::vec3 d = n - star.direction;
        const float distance2 = glm::dot(d, d);
        colour += glm::vec3(0.9f, 0.92f, 1.0f) * star.brightness * std::exp(-distance2 / (star.radius * star.radius));
    }
    // A black, non-metallic base cancels the diffuse term, leaving just reflections and highlights
    // to lay over the nebula.
    MatcapMaterial gloss;
    gloss.base = glm::vec3(0.0f);
    gloss.roughness = 0.15f;
    gloss.specular = 0.8f;
    return colour + shadeLit(gloss, n);
}

glm::vec3 shadeAurora(const glm::vec3& n)
{
    // A pastel band that runs diagonally across the sphere, lit softly and glossy on top.
    const float t = glm::clamp(0.5f + 0.45f * (n.x * 0.6f + n.y * 0.8f), 0.0f, 1.0f);
    const glm::vec3 stops[] = {{0.55f, 0.95f, 0.8f}, {0.55f, 0.75f, 1.0f}, {0.8f, 0.6f, 1.0f}, {1.0f, 0.7f, 0.85f}};
    const float scaled = t * 3.0f;
    // The cap keeps stops[i + 1] inside the array even at t = 1. For t = 0.5, scaled is 1.5 and
    // the colour lies halfway between stops 1 and 2.
    const int i = glm::min(int(scaled), 2);
    MatcapMaterial m;
    m.base = glm::mix(stops[i], stops[i + 1], scaled - float(i));
    m.roughness = 0.3f;
    m.specular = 0.6f;
    return shadeLit(m, n);
}

glm::vec3 shadePinkBands(const glm::vec3& n)
{
    const glm::vec3 shades[] = {{0.45f, 0.12f, 0.28f}, {0.7f, 0.25f, 0.45f}, {0.9f, 0.45f, 0.62f}, {0.98f, 0.66f, 0.78f}, {1.0f, 0.86f, 0.92f}};
    const float light = glm::max(glm::dot(n, lights[0].direction) * 0.5f + 0.5f, 0.0f);
    // Stopping at 0.999 keeps the band index at 4 or below. A light value of 0.5 gives 2.5, which
    // is band 2 with no blending yet.
    const float scaled = glm::clamp(light, 0.0f, 0.999f) * 5.0f;
    const int band = int(scaled);
    const float edge = glm::smoothstep(0.93f, 1.0f, scaled - float(band)); // soft step into the next band
    glm::vec3 colour = glm::mix(shades[band], shades[glm::min(band + 1, 4)], edge);
    colour = toLinear(colour);
    const glm::vec3 half = glm::normalize(lights[0].direction + viewDirection);
    // The narrow smoothstep range turns the highlight into a spot with a crisp edge, in keeping
    // with the bands.
    colour += glm::vec3(0.6f) * glm::smoothstep(0.965f, 0.975f, glm::dot(n, half));
    return colour;
}

glm::vec3 shade(const MatcapMaterial& m, const glm::vec3& n, const std::vector<Star>& stars)
{
    // Every branch returns linear light. The normals and X-ray colours are picked as display
    // values, so toLinear cancels the toDisplay applied later.
    switch (m.kind) {
    case MatcapKind::Normals:
        return toLinear(n * 0.5f + 0.5f);
    case MatcapKind::XRay: {
        const float rim = std::pow(1.0f - glm::clamp(n.z, 0.0f, 1.0f), 1.6f);
        return toLinear(glm::mix(glm::vec3(0.02f, 0.05f, 0.12f), glm::vec3(0.65f, 0.92f, 1.0f), rim));
    }
    case MatcapKind::Galaxy:
        return shadeGalaxy(m, n, stars);
    case MatcapKind::Aurora:
        return shadeAurora(n);
    case MatcapKind::PinkBands:
        return shadePinkBands(n);
    case MatcapKind::Lit:
        break;
    }
    return shadeLit(m, n);
}

} // namespace

Raster renderMatcap(const MatcapMaterial& material)
{
    // The stars are made once per image, since shadeGalaxy walks the whole list for each pixel.
    const std::vector<Star> stars = material.kind == MatcapKind::Galaxy ? makeStars(material.seed) : std::vector<Star>();
    Raster image(matcapSize, matcapSize, 3);
    const float half = matcapSize * 0.5f;
    for (int y = 0; y < matcapSize; ++y) {
        for (int x = 0; x < matcapSize; ++x) {
            // Samples lie at pixel centres: column 0 gives about -0.996. Rows run downwards while
            // y points up, so py is flipped.
            const float px = (x + 0.5f - half) / half;
            const float py = (half - y - 0.5f) / half;
            const float r2 = px * px + py * py;
            // Outside the disc the normal stays on the rim.
            const glm::vec3 n = r2 < 1.0f ? glm::vec3(px, py, std::sqrt(1.0f - r2)) : glm::vec3(px, py, 0.0f) / std::sqrt(r2);
            image.set(x, y, glm::vec4(toDisplay(shade(material, n, stars)), 1.0f));
        }
    }
    return image;
}
