#pragma once

#include <algorithm>
#include <cstdint>

#include <FileIO.h>

namespace viewportlimits {

// A channel number limited to the channels an object has (0..7).
constexpr std::uint32_t clampChannel(int channel)
{
    return static_cast<std::uint32_t>(std::clamp(channel, 0, static_cast<int>(FileIO::numMapChannels()) - 1));
}

constexpr bool isChannel(int channel)
{
    return channel >= 0 && channel < static_cast<int>(FileIO::numMapChannels());
}

// The checker tiling that the tiling control may set.
constexpr float clampTiling(float tiling)
{
    return std::clamp(tiling, 1.0f, 64.0f);
}

} // namespace viewportlimits
