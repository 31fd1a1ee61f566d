// The packing edition's window icon: the logo's UV-sheet mark, white on a rounded tile.
#pragma once

#include "Logos.h"

LogoFile appIcon();
