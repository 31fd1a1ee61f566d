#pragma once

// The files an export writes beside the model file: an OBJ's material library, a text glTF's buffer.
// Asking before an export replaces a file has to ask about these as well.

#include <string>
#include <vector>

// The name of the buffer file beside a text glTF at `gltfPath`: the glTF's own name made safe to stand in
// a URI as it is, with ".bin".
std::string gltfBufferFileName(const std::string& gltfPath);

// The paths of the files that an export in the Assimp format `assimpId` to `path` writes besides `path`
// itself, in the order written; none for the other formats.
std::vector<std::string> exportCompanionFiles(const std::string& path, const std::string& assimpId);
