#pragma once

// Writing a held scene to a model file: the current UV channels go back into the scene, then our FBX
// layer writes FBX, and Assimp (in the model-file worker, through the bridge stream) every other format.

#include <string>
#include <vector>

#include <Fbx.h>

#include "Uuid.h"

namespace modelexport {

// The export table's writer id of Collada. Collada has no writer of our own: Assimp writes it.
inline constexpr int kColladaWriterId = 8;

// Writes `scene`, the held scene of `id`, to `path`: writer id 0 binary FBX, 1 ASCII FBX, 8 Collada,
// -1 the Assimp format `assimpId`. The caller holds the lock on the manager's work. When the file
// cannot carry every UV channel as it is, the user is warned. False with the reason in `error`: for a
// place that cannot be written, what stands in the way there (ExportTarget.h).
bool writeScene(fbxsdk::FbxManager& manager, fbxsdk::FbxScene& scene, const std::vector<fbxsdk::FbxNode*>& objectNodes,
                const uuids::uuid& id, const std::string& path, int writerId, const std::string& assimpId,
                std::string& error);

} // namespace modelexport
