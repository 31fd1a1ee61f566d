/*
 * Translates the caller's options into the engine's settings record. SetConfig starts from the
 * defaults, fixes the values that packing an existing layout needs, wraps the caller's callbacks
 * and derives the rest from the options. Normalize later settles switches that contradict each
 * other.
 */
#include "EngineConfiguration.h"

namespace StrandelUnwrapper {

namespace {

// The counts leave out the unturned position: step times (count + 1) gives 180 or 360 degrees, as
// in 45 * (3 + 1) and 45 * (7 + 1).
struct RotationChoice {
    double step;
    uint32_t halfCircleSteps;
    uint32_t fullCircleSteps;
};

// Indexed by the options' rotation value; validation admits only these four.
constexpr RotationChoice RotationTable[4] = {
    {180.0, 0, 1},
    {90.0, 1, 3},
    {45.0, 3, 7},
    {22.5, 7, 15},
};

} // namespace

void InitUnwrapperConfig(UnwrapperConfig& config) { config = UnwrapperConfig{}; }

void UnwrapperConfig::Normalize()
{
    if (mode != PackExistingMode)
        rescale = false;
    if (useTiles == 0) {
        tilesX = 1;
        tilesY = 1;
        tileChartList = false;
    }
    // Comes after the mode check on purpose: a target density turns rescaling on in every mode.
    if (density > 0.0)
        rescale = true;
}

} // namespace StrandelUnwrapper

namespace StrandelLib {

void UnwrapperInterface::SetConfig(const StrandelLibOptions& options)
{
    using namespace StrandelUnwrapper;
    UnwrapperConfig packing;
    InitUnwrapperConfig(packing);
    packing.mode = PackExistingMode;
    packing.unusedText1.clear();
    packing.unusedText2.clear();
    packing.stretch = 0.0;
    packing.unwrapOptionWord = 0;
    packing.keepSeams = true;
    packing.cutConcave = false;
    packing.angleConcave = 0.0;
    packing.cutConvex = false;
    packing.angleConvex = 0.0;
    packing.unwrapOptionFlag = false;
    packing.tileOptionFlag = false;
    packing.tileChartList = false;
    packing.lockedFlag = true;

    // The callables keep this pointer, not a copy, and look the callbacks up at each call.
    const StrandelLibOptions* source = &options;
    packing.progress = [source](float fraction) -> int32_t {
        if (source->progressCallback == nullptr)
            return 0;
        // Only an answer of exactly 1 cancels; any other value lets the run go on.
        return source->progressCallback(static_cast<double>(fraction)) == 1 ? 1 : 0;
    };
    packing.status = [source](int32_t type, const std::string& text) {
        if (source->statusCallback != nullptr)
            source->statusCallback(type, -1, text.c_str());
    };
    packing.objectStatus = [source](int32_t type, int32_t objectIndex, const std::string& text) {
        if (source->statusCallback != nullptr)
            source->statusCallback(type, objectIndex, text.c_str());
    };

    packing.width = options.width;
    packing.height = options.height;
    packing.padding = options.padding;
    packing.rescale = options.rescale;
    // The options count from 0, the engine from 1: 0 becomes 1 and 1 becomes 2.
    packing.packMode = options.packMode == 1 ? 2u : 1u;
    packing.preRotate = options.preRotate;
    // An out-of-range value falls back to the first entry, so the table is never read past its
    // end.
    const RotationChoice& rotation = RotationTable[options.rotation < 4 ? options.rotation : 0];
    packing.rotationStep = rotation.step;
    packing.rotationSteps = options.fullRotation ? rotation.fullCircleSteps : rotation.halfCircleSteps;
    packing.tilesX = options.tilesX;
    packing.tilesY = options.tilesY;
    // Must be set for any grid other than 1 x 1, or Normalize would reset the grid to a single
    // tile.
    packing.useTiles = (options.tilesX != 1 || options.tilesY != 1) ? 1u : 0u;
    packing.density = options.density;
    packing.noDensity = options.density <= 0.0;
    // Replaces the whole record, so nothing from an earlier SetConfig survives.
    config = packing;
}

} // namespace StrandelLib
