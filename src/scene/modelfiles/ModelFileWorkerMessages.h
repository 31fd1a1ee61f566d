#pragma once

// The requests the application sends to its model-file worker process and the replies it gets back,
// as byte strings on the worker's standard input and output. Both ends are this program, but a reply
// comes from a process that has just parsed an untrusted file: decoding checks every length and
// never trusts a count.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace modelworker {

// Assimp's matrix order, row by row (a1, a2, a3, a4, b1, ...); the translation is in a4, b4, c4.
using RowMajorMatrix = std::array<double, 16>;
inline constexpr RowMajorMatrix kIdentityRows{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// What the worker may use before the parent gives up on it.
struct WorkerLimits {
    std::uint32_t cpuSeconds = 0;  // 0: none
    std::uint64_t memoryBytes = 0; // address space; 0: none
};

// Read a model file with Assimp and hand it back as an FBX file.
struct ImportRequest {
    std::string path;
    WorkerLimits limits;
};

struct ImportReply {
    std::string format;                     // the importer's extensions, e.g. "gltf glb"
    RowMajorMatrix rootTransform = kIdentityRows; // the root node's transform, unit scale taken out
    std::vector<std::uint8_t> fbx;          // the scene as an FBX file (unit in its global settings)
    std::vector<std::string> refusedReferences; // files the model names that were not read (outside its folder)
};

// Write an FBX file with Assimp in another format.
struct ExportRequest {
    std::vector<std::uint8_t> fbx;
    std::string path;
    std::string formatId;                        // Assimp's export format id, e.g. "glb2"
    RowMajorMatrix rootTransform = kIdentityRows; // put back on the written scene's root
    double unitScale = 1.0;                      // centimetres per scene unit
    WorkerLimits limits;
};

// A written file needs no more than the word that it was written.
struct ExportReply {};

// Why a job failed: the reason the user reads, and the library's own words behind it, which go to the
// application's log (empty when there are none).
struct JobFailure {
    std::string reason;
    std::string libraryWords;
};

enum class RequestKind : std::uint8_t { Import = 1, Export = 2 };

std::vector<std::uint8_t> encodeRequest(const ImportRequest& request);
std::vector<std::uint8_t> encodeRequest(const ExportRequest& request);
// The kind of a request; false when the bytes are no request of this program.
bool requestKind(const std::vector<std::uint8_t>& bytes, RequestKind& kind);
bool decodeRequest(const std::vector<std::uint8_t>& bytes, ImportRequest& request);
bool decodeRequest(const std::vector<std::uint8_t>& bytes, ExportRequest& request);

// A reply is a success with its record, or a failure with the reason.
std::vector<std::uint8_t> encodeReply(const ImportReply& reply);
std::vector<std::uint8_t> encodeReply(const ExportReply& reply);
std::vector<std::uint8_t> encodeFailure(RequestKind kind, const JobFailure& failure);
// False when the bytes are not a complete reply of that kind; otherwise `succeeded` tells which of
// `reply` and `failure` was filled.
bool decodeReply(const std::vector<std::uint8_t>& bytes, ImportReply& reply, bool& succeeded, JobFailure& failure);
bool decodeReply(const std::vector<std::uint8_t>& bytes, ExportReply& reply, bool& succeeded, JobFailure& failure);

} // namespace modelworker
