/*
 * Works out the names of the extra files of an export from the model path and format id alone,
 * without touching the disk.
 */
#include "ExportCompanions.h"

#include <cctype>
#include <filesystem>

std::string gltfBufferFileName(const std::string& gltfPath)
{
    // Each byte outside letters, digits, '-', '_' and '.' becomes '_', so "out/my chair.v2.gltf"
    // gives "my_chair.v2.bin".
    std::string stem = std::filesystem::path(gltfPath).stem().string();
    for (char& c : stem)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.'))
            c = '_';
    return (stem.empty() ? std::string("scene") : stem) + ".bin";
}

std::vector<std::string> exportCompanionFiles(const std::string& path, const std::string& assimpId)
{
    if (assimpId == "obj") {
        // Assimp's OBJ writer names the library after the whole path up to its last dot.
        const std::size_t dot = path.find_last_of('.');
        return {(dot == std::string::npos ? path : path.substr(0, dot)) + ".mtl"};
    }
    if (assimpId == "gltf2")
        return {(std::filesystem::path(path).parent_path() / gltfBufferFileName(path)).string()};
    return {};
}
