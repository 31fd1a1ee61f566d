// The worker's export job: Assimp reads the FBX file that our layer wrote and writes the chosen
// format; glTF goes out through our own writer, which keeps every UV set as it is.

#include <algorithm>
#include <cmath>
#include <memory>

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include "AssimpStages.h"
#include "GltfWriter.h"

namespace modelworker {

namespace {

// glTF has roughness where FBX has shininess (0 to 1000). A material without shininess counts as 0,
// fully rough, as glTF's own default.
void addRoughnessFromShininess(aiScene& scene)
{
    for (unsigned i = 0; i < scene.mNumMaterials; ++i) {
        aiMaterial* material = scene.mMaterials[i];
        float shininess = 0.0f;
        unsigned int count = 1;
        aiGetMaterialFloatArray(material, "$mat.shininess", 0, 0, &shininess, &count);
        const float s = std::clamp(std::isnan(shininess) ? 0.0f : shininess, 0.0f, 1000.0f);
        const float roughness = 1.0f - std::sqrt(s / 1000.0f);
        material->AddBinaryProperty(&roughness, sizeof(roughness), "$mat.roughnessFactor", 0, 0, aiPTI_Float);
    }
}

aiMatrix4x4 fromRows(const RowMajorMatrix& rows)
{
    aiMatrix4x4 m;
    for (unsigned r = 0; r < 4; ++r)
        for (unsigned c = 0; c < 4; ++c)
            m[r][c] = static_cast<ai_real>(rows[r * 4 + c]);
    return m;
}

// The FBX road drops the root transform of the imported file, and FBX carries the unit where Collada
// wants it in the root: both go back on the root, where the writers expect them (the Collada writer
// turns a uniform root scale into its unit and an axis turn into its up axis).
void restoreRoot(aiScene& scene, const ExportRequest& request)
{
    aiMatrix4x4 root = fromRows(request.rootTransform);
    if (request.formatId == "collada" && request.unitScale > 0.0 && std::isfinite(request.unitScale)) {
        const auto metres = static_cast<ai_real>(request.unitScale / 100.0);
        aiMatrix4x4 unit;
        aiMatrix4x4::Scaling(aiVector3D(metres, metres, metres), unit);
        root = unit * root;
    }
    scene.mRootNode->mTransformation = root * scene.mRootNode->mTransformation;
}

bool hasSeveralUVSets(const aiScene& scene)
{
    for (unsigned i = 0; i < scene.mNumMeshes; ++i)
        if (scene.mMeshes[i]->GetNumUVChannels() >= 2)
            return true;
    return false;
}

bool isGltf(const std::string& formatId)
{
    return formatId == "gltf2" || formatId == "glb2" || formatId == "gltf" || formatId == "glb";
}

// The user reads our reason, with the path; Assimp's own words go back with it to the application's
// log, for whoever looks into a failure.
bool fail(const std::string& reason, const char* assimpWords, JobFailure& failure)
{
    failure.reason = reason;
    failure.libraryWords = assimpWords ? assimpWords : "";
    return false;
}

} // namespace

bool exportWithAssimp(const ExportRequest& request, ExportReply&, JobFailure& failure)
{
    std::string& error = failure.reason;
    if (request.fbx.empty()) {
        error = "There is no scene data to write.";
        return false;
    }
    Assimp::Importer importer;
    const std::string unprepared = "The scene could not be prepared for this format: " + request.path;
    if (!importer.ReadFileFromMemory(request.fbx.data(), request.fbx.size(), 0, "fbx"))
        return fail(unprepared, importer.GetErrorString(), failure);
    const bool gltf = isGltf(request.formatId);
    // glTF holds triangles, lines and points, one kind per primitive. Neither step touches vertices.
    if (gltf && !importer.ApplyPostProcessing(aiProcess_Triangulate | aiProcess_SortByPType))
        return fail(unprepared, importer.GetErrorString(), failure);
    std::unique_ptr<aiScene> scene(importer.GetOrphanedScene());
    if (!scene || !scene->mRootNode) {
        error = "There is no scene data to write.";
        return false;
    }
    addRoughnessFromShininess(*scene);
    restoreRoot(*scene, request);

    if (gltf)
        return writeGltf(*scene, request.path, request.formatId.rfind("glb", 0) == 0, error);

    // Assimp 5.2.5's vertex join ignores UV sets from 1 on and would merge corners that differ there.
    Assimp::Exporter exporter;
    const unsigned flags = hasSeveralUVSets(*scene) ? 0u : unsigned(aiProcess_JoinIdenticalVertices);
    if (exporter.Export(scene.get(), request.formatId, request.path, flags) != AI_SUCCESS)
        return fail("The file could not be written: " + request.path, exporter.GetErrorString(), failure);
    return true;
}

} // namespace modelworker
