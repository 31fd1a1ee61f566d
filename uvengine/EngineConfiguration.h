#pragma once
// The engine's internal settings record, made once per pack call from the caller's options.

#include "StrandelLib.h"

#include <cstdint>
#include <functional>
#include <string>

namespace StrandelUnwrapper {

// Takes the fraction done; returns 1 to cancel.
using ProgressFunction = std::function<int32_t(float)>;
// Takes a report type and a text.
using StatusFunction = std::function<void(int32_t, const std::string&)>;
// Takes a report type, the caller's position of the object it is about (-1: the whole run) and a text.
using ObjectStatusFunction = std::function<void(int32_t, int32_t, const std::string&)>;

enum UnwrapperMode : uint32_t {
    AdjacencyOnly = 0,
    FlattenAndPackMode = 1,
    PackExistingMode = 2,
};

struct UnwrapperConfig {
    uint32_t mode = 0;
    std::string unusedText1;
    std::string unusedText2;
    uint32_t width = 1024;
    uint32_t height = 1024;
    double padding = 2.0;
    double stretch = 0.15;
    double hardAngle = 90.0;
    uint32_t unwrapOptionWord = 0;
    bool keepSeams = false;
    bool cutConcave = false;
    double angleConcave = 90.0;
    bool cutConvex = false;
    double angleConvex = 90.0;
    bool unwrapOptionFlag = false;
    uint32_t useTiles = 0;
    int32_t tilesX = 1;
    int32_t tilesY = 1;
    bool tileChartList = false;
    bool tileOptionFlag = false;
    ProgressFunction progress;
    StatusFunction status;
    ObjectStatusFunction objectStatus;
    int32_t reportObject = -1;  // the object being processed, named in warnings; -1 in a combined run
    bool rescale = false;
    bool fitToSquare = true;
    bool noDensity = true;
    bool lockedFlag = false;
    double density = 0.0;  // no target density unless the options give one
    uint32_t packMode = 1; // 1 efficient, 2 quality
    bool preRotate = false;
    uint32_t rotationSteps = 0;
    double rotationStep = 0.0;

    // Settles switches that depend on each other; each Unwrapper applies it to its own copy.
    void Normalize();

    // Reports about the object being processed, through the status callable when one is installed.
    void ReportStatus(int32_t type, const std::string& text) const
    {
        if (objectStatus)
            objectStatus(type, reportObject, text);
        else if (status)
            status(type, text);
    }
    // True when the progress callable asks to cancel.
    bool ReportProgress(float fraction) const { return progress && progress(fraction) == 1; }
};

void InitUnwrapperConfig(UnwrapperConfig& config);

} // namespace StrandelUnwrapper

namespace StrandelLib {

// The object through which one pack call configures the engine.
class UnwrapperInterface {
public:
    UnwrapperInterface() { StrandelUnwrapper::InitUnwrapperConfig(config); }

    // Replaces the configuration with the packing values derived from options. The options record must
    // outlive every use of the configuration, since its callbacks are read through it.
    void SetConfig(const StrandelLibOptions& options);

    const StrandelUnwrapper::UnwrapperConfig& Config() const { return config; }

private:
    StrandelUnwrapper::UnwrapperConfig config;
};

} // namespace StrandelLib
