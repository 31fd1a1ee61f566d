#include "DensityUnits.h"

#include <algorithm>
#include <cmath>

double densityUnitScale(double unitScale)
{
    // A tiny positive scale would blow densities up beyond anything a texture holds.
    constexpr double smallestScale = 0.0001;
    if (!std::isfinite(unitScale) || unitScale <= 0.0)
        return 1.0;
    return std::max(unitScale, smallestScale);
}
