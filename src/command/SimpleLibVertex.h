#pragma once

// One vertex of the engine's vertex arrays: x, y, z (for a UV vertex u, v and a third component).
// Laid out as three doubles so that a list of them is the flat array the engine reads.
struct SimpleLibVertex {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

static_assert(sizeof(SimpleLibVertex) == 3 * sizeof(double), "the engine reads vertex lists as flat doubles");
