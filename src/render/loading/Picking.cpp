/*
 * Finds the object under a ray. getRaySceneIntersectionNearest filters the instances by technique,
 * position data and bounding sphere, then carries the ray into each remaining instance's space and
 * runs hitTriangle over its index triples. One best distance is shared by all instances, so the
 * result does not depend on a separate sorting step.
 */
#include "Picking.h"

#include <quilm3d/Mesh.h>
#include <quilm3d/RenderMesh.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

namespace gl {

namespace {

constexpr float epsilon = std::numeric_limits<float>::epsilon();

// Whether the ray meets the sphere somewhere in front of its origin.
bool sphereAhead(const quilm3d::BoundingSphere& sphere, const quilm3d::ray& ray)
{
    const glm::vec3 l = sphere.center - ray.origin;
    // The projection is a distance only for a ray direction of length 1, which the caller has to
    // supply.
    const float tca = glm::dot(l, ray.direction);
    const float d2 = glm::dot(l, l) - tca * tca;
    const float r2 = sphere.radius * sphere.radius;
    // Also keeps the square root below from getting a negative argument.
    if (d2 > r2)
        return false;
    const float thc = std::sqrt(r2 - d2);
    // The near crossing counts unless it lies behind the origin, then the far one does. From
    // inside a sphere of radius 2 whose centre is 1 ahead, the crossings are -1 and 3, so 3 is
    // used.
    const float t = tca - thc > epsilon ? tca - thc : tca + thc;
    return t > epsilon;
}

// Distance along the ray to the triangle, if it is hit (both faces count).
std::optional<float> hitTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const quilm3d::ray& ray)
{
    const glm::vec3 edge1 = b - a;
    const glm::vec3 edge2 = c - a;
    const glm::vec3 p = glm::cross(ray.direction, edge2);
    const float det = glm::dot(edge1, p);
    // Zero means the ray is parallel to the triangle's plane or the triangle has no area.
    if (det == 0.f)
        return std::nullopt;
    const glm::vec3 s = ray.origin - a;
    const float u = glm::dot(s, p);
    const glm::vec3 q = glm::cross(s, edge1);
    const float v = glm::dot(ray.direction, q);
    // u and v are still multiplied by det, so they are compared with det instead of 1. A negative
    // det, the other face, reverses every comparison.
    const bool inside = det > 0.f ? (u >= 0.f && u <= det && v >= 0.f && u + v <= det)
                                  : (u <= 0.f && u >= det && v <= 0.f && u + v >= det);
    if (!inside)
        return std::nullopt;
    return glm::dot(edge2, q) / det;
}

} // namespace

quilm3d::ObjectInstance* getRaySceneIntersectionNearest(
    const std::vector<std::shared_ptr<quilm3d::ObjectInstance>>& instances, const quilm3d::ray& ray)
{
    float best = std::numeric_limits<float>::infinity();
    quilm3d::ObjectInstance* hit = nullptr;
    for (const auto& instance : instances) {
        const std::int32_t kind = instance->getRenderTechnique().kind;
        if (!instance->isRenderable() || (kind != 0 && kind != 1))
            continue;
        const quilm3d::Mesh* mesh = instance->getRenderMesh()->getGeoMesh();
        if (!mesh->hasDataBuffer(quilm3d::DataStream::Position))
            continue;
        if (!sphereAhead(instance->getBoundingSphere(), ray))
            continue;

        // The direction gets w = 0 to ignore translation and is not normalised again. With an
        // instance scale of 2 it becomes 0.5 long, so a hit 5 local units away has t = 10, the
        // world distance.
        const glm::mat4 toLocal = glm::inverse(instance->getTm());
        const quilm3d::ray local{glm::vec3(toLocal * glm::vec4(ray.origin, 1.f)),
            glm::vec3(toLocal * glm::vec4(ray.direction, 0.f))};
        const auto& bytes = mesh->getDataBuffer(quilm3d::DataStream::Position);
        const std::size_t count = bytes.size() / sizeof(glm::vec3);
        const auto point = [&bytes](std::uint32_t index) {
            glm::vec3 value;
            std::memcpy(&value, bytes.data() + std::size_t{index} * sizeof(glm::vec3), sizeof(value));
            return value;
        };
        const auto& indices = mesh->getIndices();
        // An incomplete triple at the end is left out.
        for (std::size_t k = 0; k + 2 < indices.size(); k += 3) {
            if (indices[k] >= count || indices[k + 1] >= count || indices[k + 2] >= count)
                continue;
            const auto t = hitTriangle(point(indices[k]), point(indices[k + 1]), point(indices[k + 2]), local);
            // The strict comparison keeps the earlier instance when two hits are equally far.
            if (t && *t > 0.f && *t < best) {
                best = *t;
                hit = instance.get();
            }
        }
    }
    return hit;
}

} // namespace gl
