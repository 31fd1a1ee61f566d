#pragma once

// The file system Assimp reads through in the worker: only regular files inside the model's folder or
// its sub-folders, found by their real paths (symbolic links and ".." resolved). A model file cannot
// make the reader open /etc/passwd or a device by naming it as a buffer, material library or texture.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <assimp/DefaultIOSystem.h>

namespace modelworker {

class FolderIOSystem : public Assimp::DefaultIOSystem {
public:
    // The folder is that of the model file's real path.
    explicit FolderIOSystem(const std::string& modelPath);

    bool Exists(const char* file) const override;
    Assimp::IOStream* Open(const char* file, const char* mode = "rb") override;

    // The references that were refused, in the order first met, each once.
    const std::vector<std::string>& refusedReferences() const { return refused; }

private:
    // The real path of `file` when it may be read; empty otherwise (a refusal outside the folder is noted).
    std::filesystem::path allowedPath(const char* file) const;

    std::filesystem::path folder;
    mutable std::vector<std::string> refused;
    mutable std::set<std::string> refusedSet;
};

} // namespace modelworker
