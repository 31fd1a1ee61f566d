#pragma once

#include <StrandelLib.h>

// The engine entry points a packing job calls. Always the UV engine in the application; tests put a
// scripted engine here to drive progress, cancel, skipped objects and failures exactly.
struct PackEngine {
    decltype(&StrandelLib::PackObjects) pack = &StrandelLib::PackObjects;
    decltype(&StrandelLib::FreePackResults) release = &StrandelLib::FreePackResults;
};
