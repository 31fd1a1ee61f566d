// The first-run slides of the packing edition: 546 x 324 scenes drawn in the accent on the dark ground.
#pragma once

#include <vector>

#include "Logos.h"

std::vector<LogoFile> slideFiles();
