// The worker's import job: Assimp reads the model file; its format, unit and root transform are noted;
// the scene goes back to the application as an FBX file that our FBX layer reads like any other.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/importerdesc.h>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include "AssimpStages.h"
#include "FolderIOSystem.h"

namespace modelworker {

namespace {

// Assimp loops for ever on a PLY header that never ends, so such a header is refused before Assimp
// sees the file.
bool plyHeaderEnds(const std::string& path, std::string& error)
{
    constexpr std::size_t kHeaderWindow = 64 * 1024;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return true; // Assimp reports the unreadable file itself
    std::string head(kHeaderWindow, '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(file.gcount()));
    const bool isPly = head.size() >= 4 && head.compare(0, 3, "ply") == 0 && (head[3] == '\n' || head[3] == '\r');
    if (isPly && head.find("end_header") == std::string::npos) {
        error = "The PLY header has no end (no end_header line in its first 64 KiB).";
        return false;
    }
    return true;
}

// The importer's extension list ("gltf glb"); Collada is named by its own extension, as the FBX road
// names it.
std::string importFormat(const Assimp::Importer& importer)
{
    const int index = importer.GetPropertyInteger("importerIndex", -1);
    const aiImporterDesc* info = index >= 0 ? importer.GetImporterInfo(static_cast<std::size_t>(index)) : nullptr;
    if (!info || !info->mFileExtensions)
        return {};
    const std::string extensions = info->mFileExtensions;
    if (extensions.rfind("dae", 0) == 0)
        return "dae";
    return extensions;
}

void setUnitScale(aiScene& scene, double centimetresPerUnit)
{
    if (!scene.mMetaData)
        scene.mMetaData = aiMetadata::Alloc(0);
    aiMetadata& meta = *scene.mMetaData;
    for (unsigned i = 0; i < meta.mNumProperties; ++i) {
        if (std::string_view(meta.mKeys[i].C_Str()) == "UnitScaleFactor") {
            meta.Set(i, "UnitScaleFactor", centimetresPerUnit);
            return;
        }
    }
    meta.Add("UnitScaleFactor", centimetresPerUnit);
}

// Collada's unit comes baked into the root transform as a uniform scale. The scale moves back into the
// scene's unit, so positions stay in the file's own unit, as the FBX road reads Collada.
void takeColladaUnitFromRoot(aiScene& scene)
{
    aiMatrix4x4& root = scene.mRootNode->mTransformation;
    const double sx = std::hypot(root.a1, root.b1, root.c1);
    const double sy = std::hypot(root.a2, root.b2, root.c2);
    const double sz = std::hypot(root.a3, root.b3, root.c3);
    const bool uniform = sx > 0.0 && std::isfinite(sx) && std::abs(sy - sx) <= 1e-4 * sx && std::abs(sz - sx) <= 1e-4 * sx;
    if (!uniform)
        return;
    for (unsigned r = 0; r < 3; ++r)
        for (unsigned c = 0; c < 3; ++c)
            root[r][c] = static_cast<ai_real>(root[r][c] / sx);
    setUnitScale(scene, sx * 100.0);
}

// Units as the file defines them: glTF is metres by definition; Collada states its own. Other formats
// have none and stay in the FBX default of centimetres.
void noteUnits(aiScene& scene, const std::string& format)
{
    if (format == "dae")
        takeColladaUnitFromRoot(scene);
    else if (format.find("gltf") != std::string::npos || format.find("glb") != std::string::npos)
        setUnitScale(scene, 100.0);
}

// FBX keeps transparency as a colour: 1 - opacity on each channel.
void addTransparentColours(aiScene& scene)
{
    for (unsigned i = 0; i < scene.mNumMaterials; ++i) {
        aiMaterial* material = scene.mMaterials[i];
        float opacity = 1.0f; // a material without opacity is opaque
        unsigned int count = 1;
        aiGetMaterialFloatArray(material, "$mat.opacity", 0, 0, &opacity, &count);
        const float transparent[3] = {1.0f - opacity, 1.0f - opacity, 1.0f - opacity};
        material->AddBinaryProperty(transparent, sizeof(transparent), "$clr.transparent", 0, 0, aiPTI_Float);
    }
}

RowMajorMatrix rowsOf(const aiMatrix4x4& m)
{
    RowMajorMatrix rows{};
    for (unsigned r = 0; r < 4; ++r)
        for (unsigned c = 0; c < 4; ++c)
            rows[r * 4 + c] = m[r][c];
    return rows;
}

} // namespace

bool importWithAssimp(const ImportRequest& request, ImportReply& reply, JobFailure& failure)
{
    // A file that cannot be read is explained in Assimp's own words: the user reads them.
    std::string& error = failure.reason;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(request.path, ec)) {
        error = "The file is not a regular file.";
        return false;
    }
    if (!plyHeaderEnds(request.path, error))
        return false;
    Assimp::Importer importer;
    auto* files = new FolderIOSystem(request.path);
    importer.SetIOHandler(files); // the importer owns it from here
    const aiScene* read = importer.ReadFile(request.path, aiProcess_GlobalScale);
    reply.refusedReferences = files->refusedReferences();
    if (!read) {
        error = importer.GetErrorString();
        if (!reply.refusedReferences.empty())
            error += " It refers to \"" + reply.refusedReferences.front() +
                     "\", which is not a file inside the model's folder and is not read.";
        return false;
    }
    reply.format = importFormat(importer);
    std::unique_ptr<aiScene> scene(importer.GetOrphanedScene());
    if (!scene || !scene->mRootNode) {
        error = "The file holds no scene.";
        return false;
    }
    // Assimp reads almost any bytes as an OBJ file without faces; nothing in it could be packed.
    if (scene->mNumMeshes == 0) {
        error = "The file holds no meshes.";
        return false;
    }
    noteUnits(*scene, reply.format);
    addTransparentColours(*scene);
    reply.rootTransform = rowsOf(scene->mRootNode->mTransformation);

    // Binary: the ASCII writer fails on names with quotes and rounds numbers. Assimp 5.2.5 leaves out
    // the binary format's null records, which our FBX reader does without.
    Assimp::Exporter exporter;
    const aiExportDataBlob* blob = exporter.ExportToBlob(scene.get(), "fbx", 0);
    if (!blob) {
        error = *exporter.GetErrorString() ? exporter.GetErrorString() : "The scene could not be converted.";
        return false;
    }
    if (blob->size == 0 || !blob->data) {
        error = "The scene could not be converted: the converter gave no data.";
        return false;
    }
    const auto* data = static_cast<const std::uint8_t*>(blob->data);
    reply.fbx.assign(data, data + blob->size);
    return true;
}

} // namespace modelworker
