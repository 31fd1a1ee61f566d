#pragma once
// Plain-function interface of the UV engine. Callers fill one StrandelLibOptions record and an array of
// SimpleLibObject records that point at their own arrays, call PackObjects, read the results and always hand
// the array back to FreePackResults. Every buffer the engine hands out comes from malloc and is released by
// the engine's own release functions.

#include <cstdint>

namespace StrandelLib {

// Fraction of the work done (0..1); returning 1 asks the engine to stop, anything else lets it go on.
typedef int32_t (*LibProgressCallback)(double fraction);

// Report type (1 warning, 3 information), object index (position in the caller's array or -1) and a text
// that is valid only during the call.
typedef void (*LibStatusCallback)(int32_t type, int32_t objectIndex, const char* text);

struct StrandelLibOptions {
    uint32_t width;      // texture width in pixels, > 0
    uint32_t height;     // texture height in pixels, > 0
    double padding;      // distance between charts in pixels, < width and < height
    double density;      // target texel density in pixels per model unit; <= 0 means none
    uint8_t packMode;    // 0 efficient, 1 quality
    bool combine;        // true: all objects share one UV space
    uint8_t rotation;    // rotation step: 0 = 180, 1 = 90, 2 = 45, 3 = 22.5 degrees
    bool preRotate;      // pre-orient charts before placement
    bool fullRotation;   // rotation steps over the full circle instead of half of it
    bool rescale;        // rescale an object's charts to one texel scale
    int8_t tilesX;       // tile grid columns, >= 1
    int8_t tilesY;       // tile grid rows, >= 1
    LibProgressCallback progressCallback;  // may be null
    LibStatusCallback statusCallback;      // may be null
};

struct SimpleLibObject {
    const double* geoVertices;        // x, y, z per geometry vertex
    uint32_t numGeoVertices;
    const uint32_t* geoIndices;       // one geometry vertex index per polygon corner
    uint32_t numGeoIndices;
    const uint32_t* polygonDegrees;   // corner count per polygon
    uint32_t numPolygons;
    const uint32_t* lockedPolygons;   // polygon numbers whose UVs stay where they are
    uint32_t numLockedPolygons;
    const uint32_t* customSeams;      // vertex index pairs, flat; not read by the pack path
    uint32_t numCustomSeams;
    const double* uvVertices;         // u, v, third component per UV vertex
    uint32_t numUVVertices;
    const uint32_t* uvIndices;        // one UV vertex index per polygon corner
    double** resultVertices;          // receives u, v, third component per packed UV vertex; must hold null
    uint32_t* numResultVertices;      // receives the number of packed UV vertices
    uint32_t** resultIndices;         // receives one packed UV index per polygon corner; must hold null
};

// Result codes of PackObjects.
enum PackResultCode : int32_t {
    PackSucceeded = 0,
    PackInvalidInput = 1,     // invalid options, or no object passed validation
    PackFailed = 2,           // an object or the engine failed; errorText says why
    PackBadErrorText = 3,     // errorText was null or already held a text
    PackCanceled = 4,         // the progress callback asked to stop
};

// Packs the valid objects. errorText must point at a null char pointer; coverage and density may be null.
// Returns a PackResultCode. Call FreePackResults with the same array afterwards, whatever the result.
int32_t PackObjects(const StrandelLibOptions* options, const SimpleLibObject* objects, uint32_t count,
                    char** errorText, double* coverage, double* density);

// Releases the result arrays of every object and the error text; leaves the variables null.
void FreePackResults(const SimpleLibObject* objects, uint32_t count, char** errorText);

// Triangulates one object's polygons: three geometry vertex indices per triangle, polygons in order. An
// object that cannot be analysed gives an empty list. Release the buffer with FreeIndexBuffer.
void TriangulatePolygons(const SimpleLibObject* object, uint32_t* count, uint32_t** buffer);

// UV seam edges of one object as corner position pairs. With triangulateFirst false the caller's corner lists
// are taken as triangles. Release the buffer with FreeIndexBuffer.
void GetSeamEdges(const SimpleLibObject* object, uint32_t* count, uint32_t** buffer, bool triangulateFirst);

// Releases a buffer from TriangulatePolygons or GetSeamEdges and sets the variable to null.
void FreeIndexBuffer(uint32_t** buffer);

// Constant identifying this library build: 10800.
int32_t GetLibraryCode();

} // namespace StrandelLib
