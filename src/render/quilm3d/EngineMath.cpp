/*
 * Converts window points to directions and arcball positions, fits a line, and changes between
 * coordinate systems. The two unprojecting functions share ndcPoint and differ in the depth they
 * pass: -1 for the near plane, 1 for the far plane.
 */
#include "EngineMath.h"

#include <cmath>

namespace quilm3d {

namespace {

glm::vec4 ndcPoint(float x, float y, float width, float height, float z)
{
    // Maps 0 .. width to -1 .. 1: x = 200 of 800 gives -0.5. y is negated on return, so the top
    // row becomes +1.
    const float nx = 2.f * x / width - 1.f;
    const float ny = 2.f * y / height - 1.f;
    return {nx, -ny, z, 1.f};
}

} // namespace

glm::vec3 viewToWorldSpaceCoordTransform(float x, float y, float width, float height, glm::mat4 M)
{
    return glm::vec3(glm::inverse(M) * ndcPoint(x, y, width, height, -1.f));
}

glm::vec3 raycast(float x, float y, float width, float height, const glm::mat4& view, const glm::mat4& projection)
{
    const glm::vec4 p = glm::inverse(projection * view) * ndcPoint(x, y, width, height, 1.f);
    return glm::normalize(glm::vec3(p));
}

void linearRegression(const std::vector<glm::vec2>& points, float& intercept, float& slope)
{
    float mx = 0.f, my = 0.f;
    for (const auto& p : points) {
        mx += p.x;
        my += p.y;
    }
    const auto count = static_cast<float>(points.size());
    mx /= count;
    my /= count;
    float covariance = 0.f, variance = 0.f;
    for (const auto& p : points) {
        covariance += (p.x - mx) * (p.y - my);
        variance += (p.x - mx) * (p.x - mx);
    }
    // For (0, 1), (1, 3), (2, 5) the means are 1 and 3, the sums 4 and 2, so the slope is 2 and
    // the intercept 1. Dividing both sums by the count would change nothing.
    slope = covariance / variance;
    intercept = my - slope * mx;
}

glm::vec3 get_arcball_vector(int x, int y, int width, int height)
{
    const double px = 2.0 * x / width - 1.0;
    const double py = 2.0 * y / height - 1.0;
    glm::vec3 p(static_cast<float>(px), -static_cast<float>(py), 0.f);
    const float squared = p.x * p.x + p.y * p.y;
    // The window centre lies on the ball at (0, 0, 1). The top-right corner (1, 1) is outside and
    // is pulled to about (0.707, 0.707, 0).
    if (squared <= 1.f)
        p.z = std::sqrt(1.f - squared);
    else
        p = glm::normalize(p);
    return p;
}

glm::vec3 convertToSpherical(glm::vec3& v)
{
    const float r = glm::length(v);
    // A zero vector divides 0 by 0 here, so its last angle is not-a-number.
    return {r, std::atan2(v.y, v.x), std::acos(v.z / r)};
}

glm::vec3 convertToCartesian(glm::vec3 s)
{
    return {s.x * std::cos(s.y) * std::cos(s.z), s.x * std::sin(s.y) * std::cos(s.z), s.x * std::sin(s.z)};
}

} // namespace quilm3d
