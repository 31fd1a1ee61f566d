#pragma once

#include <cstdint>
#include <vector>

namespace gltest {

// A PNG file in memory of the given pixels, rows top-down as in the file, `channels` bytes a pixel.
std::vector<std::uint8_t> encodePng(int width, int height, int channels, const std::vector<std::uint8_t>& pixels);

// Distinct bytes for every channel of every pixel, so a skew or a swap shows.
std::vector<std::uint8_t> patternPixels(int width, int height, int channels);

} // namespace gltest
