// Ear clipper figures: large convex, star-shaped and degenerate rings. Prints seconds and triangle counts.
#include "Unwrapper/EarClipping.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <vector>

using namespace StrandelUnwrapper;

namespace {

std::vector<Vector2> Circle(size_t n)
{
    // Dividing by n, not n - 1, leaves the last corner one step short of the first, so the ring
    // closes without a repeated corner: n = 4 gives 0, 90, 180 and 270 degrees.
    std::vector<Vector2> ring(n);
    for (size_t i = 0; i < n; ++i) {
        const double angle = 2.0 * M_PI * static_cast<double>(i) / static_cast<double>(n);
        ring[i] = {std::cos(angle), std::sin(angle)};
    }
    return ring;
}

// Every other corner pulled in: half of the corners are reflex.
std::vector<Vector2> Star(size_t n)
{
    std::vector<Vector2> ring = Circle(n);
    // A corner pulled in to 0.9 is reflex once cos(2 pi / n) exceeds 0.9, which holds from n = 14
    // on.
    for (size_t i = 1; i < n; i += 2)
        ring[i] = {ring[i].x * 0.9, ring[i].y * 0.9};
    return ring;
}

// A comb of n / 4 teeth: long narrow slots, half of the corners reflex.
std::vector<Vector2> Comb(size_t n)
{
    // Two base corners plus four per tooth, less the one dropped at the end: n = 1000 gives 249
    // teeth and 997 corners.
    const size_t teeth = std::max<size_t>(1, (n - 2) / 4);
    std::vector<Vector2> ring;
    ring.push_back({0, 0});
    ring.push_back({static_cast<double>(teeth), 0});
    for (size_t t = teeth; t-- > 0;) {
        ring.push_back({t + 1.0, 10});
        ring.push_back({t + 0.5, 10});
        ring.push_back({t + 0.5, 1});
        ring.push_back({t + 0.0, 1});
    }
    ring.pop_back();
    return ring;
}

// A spiral strip: each corner sees only its neighbours.
std::vector<Vector2> Spiral(size_t n)
{
    const size_t half = n / 2;
    std::vector<Vector2> ring(2 * half);
    for (size_t i = 0; i < half; ++i) {
        const double angle = 0.01 * static_cast<double>(i);
        // The radius grows by about 0.126 per turn, more than the strip's width of 0.01, so
        // neighbouring turns stay apart.
        const double radius = 1.0 + 0.02 * angle;
        ring[i] = {radius * std::cos(angle), radius * std::sin(angle)};
        ring[2 * half - 1 - i] = {(radius + 0.01) * std::cos(angle), (radius + 0.01) * std::sin(angle)};
    }
    return ring;
}

// Walks round one triangle again and again, so corners coincide and edges overlap; for n = 1000
// the last corner also falls on the first.
std::vector<Vector2> ThreePositions(size_t n)
{
    const Vector2 positions[3] = {{0, 0}, {1, 0}, {0, 1}};
    std::vector<Vector2> ring(n);
    for (size_t i = 0; i < n; ++i)
        ring[i] = positions[i % 3];
    return ring;
}

void Run(const char* name, const std::vector<Vector2>& ring)
{
    const auto start = std::chrono::steady_clock::now();
    bool gaveUp = false;
    const std::vector<uint32_t> triangles = EarcutRing(ring, &gaveUp);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-28s %8zu corners  %9zu triangles  %s  %.3f s\n", name, ring.size(), triangles.size() / 3,
                gaveUp ? "fan fallback" : "clipped     ", seconds);
}

} // namespace

int main()
{
    // From 20000 to 100000 corners, linear work takes 5 times as long and quadratic work 25 times.
    for (size_t n : {1000u, 20000u, 100000u}) {
        Run("convex", Circle(n));
        Run("star", Star(n));
        Run("comb", Comb(n));
        Run("spiral", Spiral(n));
        Run("three positions repeated", ThreePositions(n));
    }
    return 0;
}
