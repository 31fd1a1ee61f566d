#pragma once

#include <functional>
#include <string>

#include "Uuid.h"

// The model-file component plugs its entry points in here, so the document does not depend on the
// importers. An empty entry means that no component is installed.
struct ModelFileAccess {
    std::function<bool(const std::string& path, const uuids::uuid& id, std::string& error)> loadFile;
    std::function<bool(const std::string& path, const uuids::uuid& id, int writerId,
                       const std::string& assimpId, std::string& error)>
        saveFile;
    std::function<void(const uuids::uuid& id)> closeFile;
};
