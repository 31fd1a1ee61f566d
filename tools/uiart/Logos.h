// The two editions' logos: a UV-sheet mark and the name in stroked capitals, drawn on a transparent ground.
#pragma once

#include <vector>

#include "Icons.h"

struct LogoFile {
    ArtFile source; // the SVG source, below the assets folder
    std::string png; // the PNG rendered from it, below the assets folder
};

std::vector<LogoFile> logoFiles();
