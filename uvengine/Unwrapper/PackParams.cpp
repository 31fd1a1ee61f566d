/*
 * Translates an object's configuration into the packer's units, turning pixels into fractions of
 * the texture and degrees into radians.
 */
#include "Unwrapper/PackParams.h"

#include <algorithm>
#include <numbers>

namespace StrandelUnwrapper {

PackParams MakePackParams(const UnwrapperConfig& config)
{
    PackParams params;
    params.aspect = static_cast<double>(config.width) / static_cast<double>(config.height);
    // The longer side is the unit: padding 8 on a 1024 x 2048 texture gives 8 / 2048 = 0.00390625.
    params.paddingFraction = config.padding / static_cast<double>(std::max(config.width, config.height));
    params.preRotate = config.preRotate;
    params.rotationSteps = config.rotationSteps;
    params.rotationAngle = config.rotationStep * std::numbers::pi / 180.0;
    params.efficient = config.packMode == 1;
    params.noDensity = config.noDensity;
    params.lockedFlag = config.lockedFlag;
    params.progress = config.progress;
    params.status = config.status;
    return params;
}

} // namespace StrandelUnwrapper
