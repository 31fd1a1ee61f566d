#pragma once

// Export's first stage: the current UV channels of every object go back into the held FBX scene, so a
// writer sends out whatever the file had with only the UV sets replaced.

#include <string>
#include <vector>

#include <Fbx.h>

#include "MeshDataStorage.h"
#include "Uuid.h"

namespace modelexport {

// Writes every object's channels into its node's mesh. `objectNodes[i]` is the node that object i was
// read from; when it is empty, meshes are matched by their unique id (the last object of an id wins).
// An object whose UVs differ from those of another instance of its mesh gets a mesh of its own; when
// that cannot be done (deformers depend on the shared mesh) the export is refused, naming both.
bool updateChanges(fbxsdk::FbxScene& scene, const std::vector<fbxsdk::FbxNode*>& objectNodes, const uuids::uuid& id,
                   std::string& error);

// Replaces the mesh's UV elements by the object's channels with data, in channel order. Polygons of
// fewer than three corners, which import skipped, get their corners back on one extra (0, 0) UV.
void updateFBXNode(fbxsdk::FbxMesh& mesh, MeshDataStorage& object);

// Makes UV set names usable: an empty name becomes "Channel 0", names are trimmed, and a repeat gets
// its trailing number incremented (or "_0" appended) until it differs from every earlier name.
void fixUVExportNames(std::vector<std::string>& names);

} // namespace modelexport
