#pragma once
// Texel densities cross one boundary: the user reads and writes them in pixels per scene unit, the engine
// works in pixels per model unit. Both directions use this one scale, so a density shown after a pack
// reads back as the density that was asked for.

// The factor from scene units to model units for a scene's stored unit scale: the scale itself, but at
// least 0.0001; a scale that is zero, negative or not a number counts as 1.
double densityUnitScale(double unitScale);
