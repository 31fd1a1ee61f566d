#pragma once
// A stand-in for the UV engine whose behaviour a test scripts exactly: progress calls and their pace,
// status reports, objects it skips, the result code and error text. Its "packing" moves every UV to
// (0.25 + u / 2, 0.25 + v / 2) and keeps the indices, so tests know the written UVs.

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "PackEngine.h"

namespace scripted {

struct StatusReport {
    std::int32_t type;
    std::int32_t objectIndex;
    std::string text;
};

struct Script {
    int progressCalls = 0;
    std::chrono::milliseconds progressPause{0}; // before every progress call
    std::vector<StatusReport> statusReports;    // sent before the progress calls
    std::vector<std::uint32_t> skippedObjects;  // positions left without results
    std::int32_t result = 0;
    std::string errorText;                      // handed out with a non-zero result
    double coverage = 0.5;
    double density = 12.34;
};

// What one pack call received.
struct ObjectSeen {
    std::uint32_t numGeoVertices, numGeoIndices, numPolygons, numUVVertices;
    bool hasUVIndices;
    std::vector<std::uint32_t> lockedPolygons;
};
struct CallSeen {
    StrandelLib::StrandelLibOptions options;
    std::vector<ObjectSeen> objects;
    std::vector<double> progressSent;     // fractions of the calls that went on
    int cancelledAtCall = -1;             // the progress call that returned 1
    std::chrono::steady_clock::time_point cancelTime;
};

// Installs the script for the following pack calls and returns the engine to give the job.
PackEngine install(const Script& script);
std::vector<CallSeen> calls();

} // namespace scripted
