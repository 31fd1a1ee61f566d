#pragma once

#include <string>
#include <vector>

#include "Raster.h"

constexpr int lookIconSize = 128;

struct NamedIcon {
    std::string stem; // file name in looks/ without ".png"
    Raster image;     // 128 x 128 RGBA, transparent around the picture
};

// The tiles of the looks menu that are no image look: point cloud, wireframe, seams, checker, stretch.
std::vector<NamedIcon> renderLookIcons();
