#pragma once

#include <cstdint>

// The pack (and unwrap) settings of one object, copied by value. Values are kept as written; the
// settings bridge of the user interface keeps them in range.
struct ObjectSettings {
    double stretch = 0.15;
    double hardAngle = 90.0;
    double angleConcave = 45.0;
    double angleConvex = 45.0;
    double padding = 2.0;
    double density = 100.0;
    std::uint32_t width = 1024;
    std::uint32_t height = 1024;
    std::uint32_t tilesX = 1;
    std::uint32_t tilesY = 1;
    std::uint32_t sourceMapChannel = 0;
    std::uint32_t targetMapChannel = 0;
    std::int8_t unwrapMode = 2; // 2 Pack; 3 Keep (charts stay and are handed over as locked)
    std::int8_t packMode = 0;   // 0 efficient, 1 quality
    std::int8_t rotation = 1;   // step: 0 = 180, 1 = 90, 2 = 45, 3 = 22.5 degrees
    bool keepSeams = false;
    bool cutConcave = false;
    bool cutConvex = false;
    bool cutHoles = true;
    bool combine = true;
    bool preRotate = true;
    bool fullRotation = false;
    bool rescale = true;
    bool useDensity = false;

    friend bool operator==(const ObjectSettings&, const ObjectSettings&) = default;
};
