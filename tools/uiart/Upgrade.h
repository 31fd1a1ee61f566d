// The packing edition's upgrade picture: a model's wireframe unfolded into UV islands.
#pragma once

#include "Logos.h"

LogoFile upgradeArt();
