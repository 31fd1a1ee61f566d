#pragma once

#include "Raster.h"

constexpr int checkerSize = 1024;
constexpr int checkerCells = 8; // even, so the light/dark alternation continues across tile borders

// A 1024 x 1024 RGB checker: each cell has its own hue, a label (column letter, row digit counted from
// the bottom) and a mark in its top-left corner, so mirrored or rotated charts show.
Raster renderCheckerMap();
