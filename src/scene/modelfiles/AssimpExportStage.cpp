// The worker's export job: Assimp reads the FBX file that our layer wrote and writes the chosen
// format; a glTF file is read back to find UV sets that Assimp's forced vertex join damaged.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include "AssimpStages.h"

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

// Positions are written and read back bit for bit; UVs may come back flipped twice, so they match
// within a small tolerance.
std::uint64_t positionKey(const aiVector3D& p)
{
    std::uint32_t x, y, z;
    std::memcpy(&x, &p.x, 4);
    std::memcpy(&y, &p.y, 4);
    std::memcpy(&z, &p.z, 4);
    return (std::uint64_t(x) * 0x9E3779B97F4A7C15ull) ^ (std::uint64_t(y) * 0xC2B2AE3D27D4EB4Full) ^ z;
}

struct CornerUV {
    aiVector3D position;
    float u0, v0, u, v;
};

bool sameCorner(const CornerUV& a, const CornerUV& b)
{
    constexpr float kTolerance = 1e-5f;
    return a.position == b.position && std::abs(a.u0 - b.u0) <= kTolerance && std::abs(a.v0 - b.v0) <= kTolerance &&
           std::abs(a.u - b.u) <= kTolerance && std::abs(a.v - b.v) <= kTolerance;
}

// Every corner of every mesh that has UV set `set`, as (position, UV 0, UV set).
template <class Visit>
void forEachCorner(const aiScene& scene, unsigned set, Visit visit)
{
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
        const aiMesh& mesh = *scene.mMeshes[m];
        if (!mesh.HasTextureCoords(set) || !mesh.HasTextureCoords(0))
            continue;
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            const aiFace& face = mesh.mFaces[f];
            for (unsigned k = 0; k < face.mNumIndices; ++k) {
                const unsigned i = face.mIndices[k];
                if (i >= mesh.mNumVertices)
                    continue;
                visit(CornerUV{mesh.mVertices[i], mesh.mTextureCoords[0][i].x, mesh.mTextureCoords[0][i].y,
                               mesh.mTextureCoords[set][i].x, mesh.mTextureCoords[set][i].y});
            }
        }
    }
}

// A UV set is damaged when some corner that was sent has no corner in the written file with the same
// position and the same UVs in set 0 and in that set: the join gave it another corner's UV.
bool uvSetDamaged(const aiScene& sent, const aiScene& written, unsigned set)
{
    std::unordered_multimap<std::uint64_t, CornerUV> found;
    forEachCorner(written, set, [&](const CornerUV& c) { found.emplace(positionKey(c.position), c); });
    bool damaged = false;
    forEachCorner(sent, set, [&](const CornerUV& c) {
        if (damaged)
            return;
        const auto [begin, end] = found.equal_range(positionKey(c.position));
        damaged = std::none_of(begin, end, [&](const auto& entry) { return sameCorner(entry.second, c); });
    });
    return damaged;
}

std::vector<std::uint32_t> findDamagedUVSets(const aiScene& sent, const std::string& path)
{
    Assimp::Importer importer;
    const aiScene* written = importer.ReadFile(path, 0);
    std::vector<std::uint32_t> damaged;
    for (unsigned set = 1; set < AI_MAX_NUMBER_OF_TEXTURECOORDS; ++set) {
        bool sentHasSet = false;
        for (unsigned m = 0; m < sent.mNumMeshes; ++m)
            sentHasSet = sentHasSet || sent.mMeshes[m]->HasTextureCoords(set);
        // A written file that cannot be read back cannot be vouched for either.
        if (sentHasSet && (!written || uvSetDamaged(sent, *written, set)))
            damaged.push_back(set);
    }
    return damaged;
}

bool isGltf(const std::string& formatId)
{
    return formatId == "gltf2" || formatId == "glb2" || formatId == "gltf" || formatId == "glb";
}

} // namespace

bool exportWithAssimp(const ExportRequest& request, ExportReply& reply, std::string& error)
{
    if (request.fbx.empty()) {
        error = "There is no scene data to write.";
        return false;
    }
    Assimp::Importer importer;
    if (!importer.ReadFileFromMemory(request.fbx.data(), request.fbx.size(), 0, "fbx")) {
        error = importer.GetErrorString();
        return false;
    }
    std::unique_ptr<aiScene> scene(importer.GetOrphanedScene());
    if (!scene || !scene->mRootNode) {
        error = "There is no scene data to write.";
        return false;
    }
    addRoughnessFromShininess(*scene);
    restoreRoot(*scene, request);

    // Assimp 5.2.5's vertex join ignores UV sets from 1 on and would merge corners that differ there.
    const bool severalUVSets = hasSeveralUVSets(*scene);
    Assimp::Exporter exporter;
    const unsigned flags = severalUVSets ? 0u : unsigned(aiProcess_JoinIdenticalVertices);
    if (exporter.Export(scene.get(), request.formatId, request.path, flags) != AI_SUCCESS) {
        error = *exporter.GetErrorString() ? exporter.GetErrorString() : "The file could not be written.";
        return false;
    }
    // The glTF writers join vertices whatever the flags; find out what that cost.
    if (severalUVSets && isGltf(request.formatId))
        reply.damagedUVSets = findDamagedUVSets(*scene, request.path);
    return true;
}

} // namespace modelworker
