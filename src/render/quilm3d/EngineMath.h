#pragma once

#include <glm/glm.hpp>
#include <vector>

// Math helpers for mouse and camera work. Window points are in pixels, y growing downwards.
namespace quilm3d {

// x, y, z of inverse(M) * (ndc x, -ndc y, -1, 1), not divided by w.
glm::vec3 viewToWorldSpaceCoordTransform(float x, float y, float width, float height, glm::mat4 M);

// Normalised x, y, z of inverse(projection * view) * (ndc x, -ndc y, 1, 1): a direction only, not divided
// by w and not relative to an eye.
glm::vec3 raycast(float x, float y, float width, float height, const glm::mat4& view, const glm::mat4& projection);

// Least-squares line through the points; not-a-number for no points or no spread in x.
void linearRegression(const std::vector<glm::vec2>& points, float& intercept, float& slope);

// The point on the unit arcball under a window point; outside the ball, the nearest point on its rim.
glm::vec3 get_arcball_vector(int x, int y, int width, int height);

// (radius, atan2(y, x), angle from the z axis).
glm::vec3 convertToSpherical(glm::vec3& v);
// From (radius, a, b) with b the angle from the xy plane: not the inverse of convertToSpherical.
glm::vec3 convertToCartesian(glm::vec3 s);

} // namespace quilm3d
