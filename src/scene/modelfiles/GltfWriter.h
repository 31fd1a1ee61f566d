#pragma once

// Writes an Assimp scene as glTF 2 (text with a .bin beside it, or binary) with our own conversion
// and tinygltf's saver. Assimp's own glTF writers join vertices that differ only in their second and
// later UV sets; here every UV set goes out as its TEXCOORD_n, and vertices are joined only when all
// that is written of them is equal.

#include <string>

struct aiScene;

namespace modelworker {

// `scene` holds triangles, lines or points only (Assimp's triangulation and sorting by primitive type
// have run). False with the reason in `error`.
bool writeGltf(const aiScene& scene, const std::string& path, bool binary, std::string& error);

// The URI under which a glTF file at `gltfPath` names the picture that the source file named
// `texturePath` (any platform's form): the path from the glTF's folder, with forward slashes, when the
// picture lies in that folder or below it; otherwise the file name alone. Percent-encoded.
std::string gltfImageUri(const std::string& texturePath, const std::string& gltfPath);

} // namespace modelworker
