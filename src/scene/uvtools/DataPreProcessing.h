#pragma once

#include <StrandelLib.h>

// Welds an object in place before it goes to the engine: vertices with exactly equal coordinates
// become one, geometry first, then UVs. The object's arrays must be the caller's own working
// copies (the engine's record views them as const; welding rewrites their fronts and lowers the
// counts, it never reallocates them).
//
// Bad input stays harmless: a corner index outside its vertex array is left as it is (still out
// of range, for the engine's validation to reject) and reads nothing; a vertex with a NaN
// component is merged with nothing, though corners that already shared it keep sharing it. So
// the welded lists never outgrow the arrays they are written back into.
class DataPreProcessing {
public:
    // Welds the geometry when it has vertices and indices, then the UVs when they have both.
    // splitByGeometry keeps equal UVs apart on different geometry vertices (see weldUVVertices).
    static void preprocessInputData(StrandelLib::SimpleLibObject& object, bool splitByGeometry);

    static void weldGeoVertices(StrandelLib::SimpleLibObject& object);

    // With splitByGeometry (and geometry indices present) a corner joins an existing welded UV
    // vertex of equal coordinates only when that vertex was made from the corner's own input UV
    // index or by a corner on the same geometry vertex; otherwise equal UVs always merge.
    static void weldUVVertices(StrandelLib::SimpleLibObject& object, bool splitByGeometry);
};
