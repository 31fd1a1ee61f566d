#pragma once

// The model-file worker: Assimp reads untrusted files (and writes the export formats) in a child
// process started from the application's own executable, so a file that crashes Assimp or makes it
// loop costs the user a clear error message instead of the application. Requests and replies travel
// over one socket that is the child's standard input and output (ModelFileWorkerMessages.h).

#include <cstdint>
#include <string>

#include "ModelFileWorkerMessages.h"

namespace modelworker {

// The hidden command-line switch that starts an executable as a worker.
inline constexpr const char* kWorkerSwitch = "--model-file-worker";

// Call first in main(). When the arguments are exactly the worker switch, serves one request from
// standard input to standard output, sets exitCode and returns true: main must then return exitCode
// at once (no window, no logger). Otherwise registers this executable as the worker program and
// returns false.
bool runAsModelFileWorker(int argc, char** argv, int& exitCode);

// The program started (with the worker switch) for each request. Tests point it at their own worker.
void setWorkerProgram(const std::string& program);
std::string workerProgram();

// A fixed wall-clock limit for every request, for tests; 0 restores the default, which grows with the
// size of the file (a minute plus two seconds per MiB).
void setTimeLimitOverride(std::uint32_t seconds);

// Has the worker read the model file at `path` and convert it to FBX. False with a reason for the user
// when Assimp cannot read the file, or the worker crashes, runs out of time or answers nonsense.
bool importModel(const std::string& path, ImportReply& reply, std::string& error);

// Has the worker write `request.fbx` to `request.path` in `request.formatId` (limits are filled here).
bool exportModel(ExportRequest request, ExportReply& reply, std::string& error);

} // namespace modelworker
