#pragma once

#include <random>

namespace renderer {

// The occlusion kernel and noise draw from the minimal-standard generator (48271, 2^31 - 1) seeded
// with 1, so both are the same on every run. Values map to [0, 1) as (r - 1) / 2^31.
class SeededRandom {
public:
    float next() { return static_cast<float>(generator() - 1) / 2147483648.0f; }

private:
    std::minstd_rand generator{1};
};

} // namespace renderer
