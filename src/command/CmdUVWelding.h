#pragma once

#include "CmdRecords.h"

// Merges the UV vertices of one object that share u and v exactly (+0.0 equals -0.0, NaN never equals
// anything) and rewrites uvIndices. The new vertices are ordered by first use; unused ones are dropped
// and the third coordinate of the first vertex met is kept. One pass, average constant time per corner.
void weldUVVertices(CmdGeometry& object);
