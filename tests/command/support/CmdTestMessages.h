#pragma once

// What a host plug-in does: writes requests and reads replies, in both message forms. Shared by the
// command-mode tests and the benchmark.

#include "CmdConverter.h"
#include "CmdRecords.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace cmdtest {

using Version = std::array<uint32_t, 3>;
inline constexpr Version currentVersion{1, 0, 0};

// A binary request body. Each object's options.unwrapMode goes on the wire as it is.
std::string binaryRequest(const CmdOptions& options, const std::vector<CmdGeometry>& objects,
                          Version version = currentVersion);
// A JSON request body with every option and object field.
std::string jsonRequest(const CmdOptions& options, const std::vector<CmdGeometry>& objects,
                        Version version = currentVersion);

// What a converter made of a request body.
struct DecodedRequest {
    bool ok = false;
    CmdOptions options;
    std::vector<CmdGeometry> objects;
    std::string error;
};
DecodedRequest decodeRequest(const CmdConverter& converter, const std::string& payload);

// A frame: 4-byte little-endian length, then the body.
std::string frame(const std::string& body);

struct ReplyObject {
    uint32_t id = 0;
    std::vector<std::array<double, 2>> uvVertices;
    std::vector<uint32_t> uvIndices;
};

// One reply message of either form. type: 0 result, 1 progress, 2 error.
struct Reply {
    uint32_t type = 0xffffffff;
    std::vector<ReplyObject> objects;
    double coverage = 0.0;  // as a fraction in both forms
    double density = 0.0;
    double progress = 0.0;
    std::string message;
};

// Parse reply bodies; throw std::runtime_error when the body is malformed.
Reply parseBinaryReply(const std::string& body);
Reply parseJsonReply(const std::string& body);

// Splits a byte stream into frame bodies; throws when the stream ends inside a frame.
std::vector<std::string> splitFrames(const std::string& stream);

// A flat grid of cols x rows quads of side `size` in the XY plane whose UVs form square charts of
// block x block quads, a unit apart. Every corner has a UV vertex of its own, as many hosts send them,
// so the welding has duplicates to merge.
CmdGeometry blockChartGrid(uint32_t id, const std::string& name, uint32_t cols, uint32_t rows, uint32_t block,
                           double size = 1.0);

// A scanned surface as photogrammetry gives it: a grid of count triangles (jittered corners, shared
// positions) in the XY plane whose UVs put every triangle in a chart of its own, its own shape turned at
// random and scattered over the unit square. Deterministic for a seed.
CmdGeometry separateTriangles(uint32_t id, const std::string& name, uint32_t count, uint32_t seed = 1);

// The same with every quad its own chart: four UV vertices per quad.
inline CmdGeometry quadGrid(uint32_t id, const std::string& name, uint32_t cols, uint32_t rows, double size = 1.0)
{
    return blockChartGrid(id, name, cols, rows, 1, size);
}

// Sum of the UV areas of the packed polygons of a reply object, per object polygon sizes given.
double packedArea(const ReplyObject& object, const std::vector<uint32_t>& polygons);

} // namespace cmdtest
