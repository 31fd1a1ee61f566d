#pragma once

// The two jobs of the model-file worker, run inside the child process (ModelFileWorker.h).

#include <string>

#include "ModelFileWorkerMessages.h"

namespace modelworker {

// Reads the model file with Assimp, notes its format, unit and root transform, and converts the scene
// to a binary FBX file.
bool importWithAssimp(const ImportRequest& request, ImportReply& reply, JobFailure& failure);

// Reads the FBX file with Assimp and writes it to the target in the requested format (glTF with our
// own writer, every other format with Assimp's).
bool exportWithAssimp(const ExportRequest& request, ExportReply& reply, JobFailure& failure);

} // namespace modelworker
