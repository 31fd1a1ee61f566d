#pragma once

#include "SimpleLibVertex.h"

#include <cstdint>
#include <string>
#include <vector>

// Pack options of one command-mode request.
struct CmdOptions {
    uint32_t width = 1024;
    uint32_t height = 1024;
    uint32_t packMode = 0;      // 0 efficient, non-zero quality
    double padding = 2.0;       // pixels between charts
    bool useDensity = false;
    double density = 100.0;     // pixels per unit, only with useDensity
    bool combine = false;       // all objects into one UV space
    bool rescale = true;
    bool preRotate = true;
    bool fullRotation = false;
    uint32_t rotation = 1;      // 0 = 180, 1 = 90, 2 = 45, 3 = 22.5 degrees
    uint32_t tilesX = 1;
    uint32_t tilesY = 1;
};

// Per-object options. Only unwrapMode affects packing; the unwrap settings travel with the request.
struct CmdObjOptions {
    uint32_t unwrapMode = 1;    // 2 locks the pinned polygons, 3 every polygon, others none
    double stretch = 0.15;
    double hardAngle = 90.0;
    bool keepSeams = false;
    bool cutConcave = false;
    double angleConcave = 45.0;
    bool cutConvex = false;
    double angleconvex = 45.0;
    bool cutHoles = true;
};

// Unwrap modes that lock polygons (after the binary form's mapping).
inline constexpr uint32_t unwrapModeLockPinned = 2;
inline constexpr uint32_t unwrapModeLockAll = 3;

// One object of a request. The lists are owned here; the engine gets views into them.
struct CmdGeometry {
    std::vector<SimpleLibVertex> uvVertices;
    std::vector<uint32_t> uvIndices;            // one per polygon corner, in the order of geoIndices
    std::vector<SimpleLibVertex> geoVertices;
    std::vector<uint32_t> geoIndices;           // one per polygon corner, polygon after polygon
    std::vector<uint32_t> polygons;             // corner count of each polygon
    std::vector<uint32_t> pinned;               // polygon numbers to lock
    std::vector<uint32_t> customSeams;          // position index pairs, flat
    std::vector<std::vector<uint32_t>> resultUVIndices;  // per polygon, the packed UV indices of its corners
    CmdObjOptions options;
    uint32_t id = 0;
    std::string name;
    std::string error;

    // Checks the object, fills missing UVs from the positions, and on failure sets `error`.
    bool validate();
};

// Message form of the command mode.
enum class CmdConverterType : int {
    Binary = 0,
    Json = 1,
};
