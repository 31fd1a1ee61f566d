#pragma once

#include <string>
#include <vector>

#include "Matcap.h"

struct NamedMatcap {
    std::string stem; // file name without ".png"; the looks menu keys its display names to it
    MatcapMaterial material;
};

// The 24 matcaps of the looks menu, in file-name order.
const std::vector<NamedMatcap>& matcapSet();

// The default look: a neutral glossy grey.
MatcapMaterial defaultLookMaterial();
