#pragma once

// The two jobs of the model-file worker, run inside the child process (ModelFileWorker.h).

#include <string>

#include "ModelFileWorkerMessages.h"

namespace modelworker {

// Reads the model file with Assimp, notes its format, unit and root transform, and converts the scene
// to a binary FBX file.
bool importWithAssimp(const ImportRequest& request, ImportReply& reply, std::string& error);

// Reads the FBX file with Assimp and writes it to the target in the requested format; for glTF it
// reads the written file back to find UV sets that the writer's vertex join damaged.
bool exportWithAssimp(const ExportRequest& request, ExportReply& reply, std::string& error);

} // namespace modelworker
