#pragma once

#include <array>
#include <cstdint>

// A 5 x 7 bitmap font with the glyphs the checker labels need: 'A' to 'H' and '1' to '8'.
// Each glyph is seven rows, top first; bit 4 of a row is its leftmost pixel.
using Glyph = std::array<std::uint8_t, 7>;

constexpr int glyphWidth = 5;
constexpr int glyphHeight = 7;

// The glyph of a character; an empty glyph for a character outside the set.
const Glyph& glyphOf(char c);

// Whether pixel (column, row) of the glyph is set; outside the 5 x 7 box nothing is.
bool glyphPixel(const Glyph& glyph, int column, int row);
