#pragma once
// The parameter record that the per-object pipeline hands to the packer.

#include "EngineConfiguration.h"

#include <cstdint>

namespace StrandelUnwrapper {

struct PackParams {
    double aspect = 1.0;           // width / height
    double paddingFraction = 0.0;  // padding / max(width, height)
    bool preRotate = false;
    uint32_t rotationSteps = 0;
    double rotationAngle = 0.0;    // radians
    bool efficient = true;         // packMode 1
    bool noDensity = true;
    bool lockedFlag = false;
    ProgressFunction progress;
    StatusFunction status;
};

// Fills the packer's parameters from an object's configuration.
PackParams MakePackParams(const UnwrapperConfig& config);

} // namespace StrandelUnwrapper
