#pragma once
// One pack call from validation to the written results: per object or, with combine, as one merged object.

#include "StrandelLib.h"
#include "Unwrapper/ObjectRecord.h"

#include <cstdint>
#include <vector>

namespace StrandelLib {

// Returns 0, 1, 2 or 3 (see PackResultCode); a cancel or any other exception passes through. Result arrays
// reach the caller's variables only once every one of them has been allocated, so an exception never leaves a
// partial set behind.
int32_t PackObjectsImpl(const StrandelLibOptions& options, const SimpleLibObject* objects, uint32_t count,
                        char** errorText, double& coverage, double& density);

// width * sqrt(UV area / surface area) over every triangle of every record; 0 without surface area.
double ComputeDensity(const std::vector<StrandelUnwrapper::ObjectRecord>& records, bool combine, double width);

// Summed area of the packed polygons over the tile count.
double ComputeCoverage(const std::vector<StrandelUnwrapper::ObjectRecord>& records, int32_t tileCount);

} // namespace StrandelLib
