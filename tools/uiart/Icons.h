// The interface's icons and the start backdrop: each subject drawn once, written in the inks its file
// names call for.
#pragma once

#include <string>
#include <vector>

#include "Drawing.h"

struct ArtFile {
    std::string path; // below the assets folder, e.g. "icons/load_light.svg"
    Drawing drawing;
    std::string mainInk;
    std::string secondInk;
};

std::vector<ArtFile> iconFiles();
