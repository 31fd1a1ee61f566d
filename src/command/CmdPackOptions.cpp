#include "CmdHandler.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t largestTexture = 32768;

uint32_t textureSize(uint32_t pixels) { return std::clamp<uint32_t>(pixels, 1, largestTexture); }

// Negative, NaN and infinite values from the host become 0: none of them is a usable length, and an
// infinity must not reach the engine's arithmetic.
double nonNegativeFinite(double value) { return std::isfinite(value) && value > 0.0 ? value : 0.0; }

uint8_t lowByte(uint32_t value) { return static_cast<uint8_t>(value & 0xff); }

} // namespace

StrandelLib::StrandelLibOptions CmdHandler::createPackOptions(const CmdOptions& options)
{
    StrandelLib::StrandelLibOptions engine{};
    engine.width = textureSize(options.width);
    engine.height = textureSize(options.height);
    engine.padding = nonNegativeFinite(options.padding);
    engine.density = options.useDensity ? nonNegativeFinite(options.density) : 0.0;
    engine.packMode = lowByte(options.packMode) != 0 ? 1 : 0;
    engine.combine = options.combine;
    engine.rotation = std::min<uint8_t>(lowByte(options.rotation), 3);
    engine.preRotate = options.preRotate;
    engine.fullRotation = options.fullRotation;
    engine.rescale = options.rescale;
    // The low byte read as signed: 255 becomes -1, which the engine refuses as a grid below 1 x 1.
    engine.tilesX = static_cast<int8_t>(lowByte(options.tilesX));
    engine.tilesY = static_cast<int8_t>(lowByte(options.tilesY));
    engine.progressCallback = &CmdHandler::ProgressCallback;
    engine.statusCallback = &CmdHandler::StatusCallback;
    return engine;
}
