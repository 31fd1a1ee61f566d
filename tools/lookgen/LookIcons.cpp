/*
 * Draws the five look icons as small analytic scenes. Each icon function hands renderSupersampled
 * a function that returns the colour at a point, transparent where nothing is hit. The point cloud
 * and the cube turn their points with tilt before drawing, while the seam and checker spheres
 * start from the visible surface and go back with untilt to find the pattern there. Depth runs
 * along z, with larger values nearer to the viewer.
 */
#include "LookIcons.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "Raster.h"

namespace {

constexpr int samplesPerAxis = 4;
constexpr float sphereRadius = 0.82f;
// The width of one pixel in icon coordinates, which span 2 units; at 128 pixels it is 0.015625.
constexpr float pixel = 2.0f / lookIconSize;

const glm::vec3 keyLight = glm::normalize(glm::vec3(-0.5f, 0.6f, 0.65f));

constexpr float pi = 3.14159265358979f;

// Tilts the icon objects towards the viewer so their tops show.
glm::vec3 tilt(const glm::vec3& p, float yaw, float pitch)
{
    // Yaw about the y axis comes first, then pitch about the x axis. A positive pitch moves the +y
    // pole towards the viewer: with pitch 0.5, (0, 1, 0) becomes about (0, 0.88, 0.48).
    const glm::vec3 a(p.x * std::cos(yaw) + p.z * std::sin(yaw), p.y, -p.x * std::sin(yaw) + p.z * std::cos(yaw));
    return {a.x, a.y * std::cos(pitch) - a.z * std::sin(pitch), a.y * std::sin(pitch) + a.z * std::cos(pitch)};
}

// The exact inverse of tilt for the same angles: pitch is undone before yaw.
glm::vec3 untilt(const glm::vec3& p, float yaw, float pitch)
{
    const glm::vec3 a(p.x, p.y * std::cos(pitch) + p.z * std::sin(pitch), -p.y * std::sin(pitch) + p.z * std::cos(pitch));
    return {a.x * std::cos(yaw) - a.z * std::sin(yaw), a.y, a.x * std::sin(yaw) + a.z * std::cos(yaw)};
}

// The unit normal of the sphere's front at a point of the icon, or nothing outside its outline. At
// (0.41, 0) the squared ratio is 0.25 and the normal is about (0.5, 0, 0.87).
std::optional<glm::vec3> sphereNormal(float x, float y)
{
    const float r2 = (x * x + y * y) / (sphereRadius * sphereRadius);
    // Leaving here also keeps the square root below from getting a negative argument.
    if (r2 >= 1.0f)
        return std::nullopt;
    return glm::vec3(x / sphereRadius, y / sphereRadius, std::sqrt(1.0f - r2));
}

// Ranges from 0.35 for surfaces turned away from the light to 1 for those facing it, so the shaded
// side never goes black.
float lighting(const glm::vec3& n)
{
    return 0.35f + 0.65f * glm::max(glm::dot(n, keyLight), 0.0f);
}

float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b)
{
    const glm::vec2 ab = b - a;
    // The clamp makes points beyond an end measure to that end, which rounds the line caps. The
    // two ends must differ, or the division is 0 / 0.
    const float t = glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + t * ab));
}

Raster pointCloudIcon()
{
    // Points spread evenly over a sphere (golden-angle spiral), nearer ones drawn over farther ones.
    std::vector<glm::vec3> points;
    const int count = 120;
    for (int i = 0; i < count; ++i) {
        // The half step keeps the points off the poles: the first has y of about 0.996, not 1.
        const float y = 1.0f - 2.0f * (i + 0.5f) / count;
        const float ring = std::sqrt(1.0f - y * y);
        const float angle = float(i) * 2.39996323f;
        points.push_back(tilt(glm::vec3(ring * std::cos(angle), y, ring * std::sin(angle)) * sphereRadius, 0.3f, 0.35f));
    }
    // Nearest first, because the loop below returns at the first point it hits.
    std::sort(points.begin(), points.end(), [](const glm::vec3& a, const glm::vec3& b) { return a.z > b.z; });
    return renderSupersampled(lookIconSize, samplesPerAxis, [&](float x, float y) {
        for (const glm::vec3& p : points) {
            // Runs from 2.2 pixels at the far side to 3.8 at the near side.
            const float radius = (2.2f + 1.6f * (p.z / sphereRadius * 0.5f + 0.5f)) * pixel;
            if ((x - p.x) * (x - p.x) + (y - p.y) * (y - p.y) < radius * radius) {
                const float depth = 0.45f + 0.55f * (p.z / sphereRadius * 0.5f + 0.5f);
                return glm::vec4(glm::vec3(0.35f, 0.78f, 1.0f) * depth, 1.0f);
            }
        }
        return glm::vec4(0.0f);
    });
}

Raster wireIcon()
{
    // A cube seen from above a corner, every edge drawn, front edges brighter.
    std::vector<glm::vec3> corners;
    // The bits of i choose the sign on each axis, so 5 is (+, -, +).
    for (int i = 0; i < 8; ++i)
        corners.push_back(tilt(glm::vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f), 0.6f, 0.5f));
    std::vector<std::pair<int, int>> edges;
    // Joins corners that differ in one bit, starting from the one where the bit is clear, so each
    // of the 12 edges appears once.
    for (int a = 0; a < 8; ++a)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(a & bit))
                edges.emplace_back(a, a | bit);
    return renderSupersampled(lookIconSize, samplesPerAxis, [&](float x, float y) {
        const float halfWidth = 2.0f * pixel;
        float best = 0.0f;
        bool hit = false;
        for (const auto& [a, b] : edges) {
            const glm::vec3 pa = corners[a] * 1.3f, pb = corners[b] * 1.3f;
            if (segmentDistance({x, y}, {pa.x, pa.y}, {pb.x, pb.y}) < halfWidth) {
                hit = true;
                // Where edges cross, the brighter one wins, whatever their order in the list.
                best = glm::max(best, 0.55f + 0.45f * ((pa.z + pb.z) * 0.5f / 0.9f * 0.5f + 0.5f));
            }
        }
        return hit ? glm::vec4(glm::vec3(0.95f, 0.95f, 0.98f) * best, 1.0f) : glm::vec4(0.0f);
    });
}

Raster seamsIcon()
{
    // A grey sphere cut by two orange seam curves.
    return renderSupersampled(lookIconSize, samplesPerAxis, [](float x, float y) {
        const auto n = sphereNormal(x, y);
        if (!n)
            return glm::vec4(0.0f);
        // The pattern is looked up in the sphere's own axes, while the light uses the untilted
        // normal and so stays fixed to the viewer.
        const glm::vec3 local = untilt(*n, 0.5f, 0.45f);
        const float seamWidth = 0.055f;
        // The first test gives a full circle through both poles, the second a level ring at height
        // 0.35. Seams skip the lighting and keep their full colour.
        const bool seam = std::abs(local.x) < seamWidth || std::abs(local.y - 0.35f) < seamWidth * 0.8f;
        const glm::vec3 colour = seam ? glm::vec3(1.0f, 0.5f, 0.12f) : glm::vec3(0.62f, 0.64f, 0.68f) * lighting(*n);
        return glm::vec4(colour, 1.0f);
    });
}

Raster checkerIcon()
{
    // A sphere wrapped in a checker by longitude and latitude.
    return renderSupersampled(lookIconSize, samplesPerAxis, [](float x, float y) {
        const auto n = sphereNormal(x, y);
        if (!n)
            return glm::vec4(0.0f);
        const glm::vec3 local = untilt(*n, 0.4f, 0.4f);
        const float u = std::atan2(local.x, local.z) / (2.0f * pi) + 0.5f;
        // Rounding can push local.y slightly past 1, where acos would give NaN.
        const float v = std::acos(glm::clamp(local.y, -1.0f, 1.0f)) / pi;
        // Eight columns is an even number, so the alternation also holds where the longitude jumps
        // from 1 back to 0. At the local point (0, 0, 1) the indices are 4 and 2, which gives a
        // light cell.
        const bool light = (int(std::floor(u * 8.0f)) + int(std::floor(v * 4.0f))) % 2 == 0;
        const glm::vec3 colour = light ? glm::vec3(0.92f, 0.92f, 0.92f) : glm::vec3(0.3f, 0.55f, 0.85f);
        return glm::vec4(colour * lighting(*n), 1.0f);
    });
}

Raster stretchIcon()
{
    // The stretch colours, blue (compressed) through green to red (stretched), across a sphere.
    return renderSupersampled(lookIconSize, samplesPerAxis, [](float x, float y) {
        const auto n = sphereNormal(x, y);
        if (!n)
            return glm::vec4(0.0f);
        // Grows towards +x and -y. The unclamped value can reach about -0.04 and 1.04, hence the
        // clamp.
        const float t = glm::clamp(0.5f + 0.55f * (n->x * 0.7f - n->y * 0.7f), 0.0f, 1.0f);
        const glm::vec3 blue(0.2f, 0.4f, 1.0f), green(0.25f, 0.9f, 0.35f), red(1.0f, 0.25f, 0.2f);
        // Both halves meet in pure green at t = 0.5; t = 0.25 is midway between blue and green.
        const glm::vec3 colour = t < 0.5f ? glm::mix(blue, green, t * 2.0f) : glm::mix(green, red, t * 2.0f - 1.0f);
        return glm::vec4(colour * lighting(*n), 1.0f);
    });
}

} // namespace

// The names are the file stems the asset test expects under looks/, so renaming one here means
// renaming it there as well.
std::vector<NamedIcon> renderLookIcons()
{
    std::vector<NamedIcon> icons;
    icons.push_back({"PointCloudIcon", pointCloudIcon()});
    icons.push_back({"WireIcon", wireIcon()});
    icons.push_back({"SeamsIcon", seamsIcon()});
    icons.push_back({"CheckerIcon", checkerIcon()});
    icons.push_back({"StretchIcon", stretchIcon()});
    return icons;
}
