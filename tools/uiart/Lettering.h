// Words drawn as filled outlines of a font's glyphs, so that the art shows them without a font on the
// machine that displays it and every run writes the same path.
#pragma once

#include <string>

#include "Drawing.h"

// A line of text in the font file (TrueType) at the pixel size, centred on centreX with its baseline at
// baselineY: one filled path in the ink.
Shape lettering(const std::string& fontFile, const std::string& text, double pixelSize, double centreX,
                double baselineY, Ink ink);

// The interface's own fonts, which the art shares with the window.
std::string robotoMedium();
std::string robotoRegular();
