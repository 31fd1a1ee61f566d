/*
 * Loads FBX bytes through Assimp and gives back what the tests compare against. The constructor
 * imports once; the queries then read the scene the importer owns, so it lives as long as the
 * AssimpScene. A failed import leaves a null scene, for which meshesOf returns nothing and
 * metadataFloat NaN.
 */
#include "FbxAssimpReference.h"

#include <cmath>
#include <functional>

#include <assimp/config.h>

namespace reference {

AssimpScene::AssimpScene(const std::vector<std::uint8_t>& bytes)
{
    importer_.SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, true);
    scene_ = importer_.ReadFileFromMemory(bytes.data(), bytes.size(), 0, "fbx");
}

std::vector<NodeMesh> AssimpScene::meshesOf(const std::string& name) const
{
    std::vector<NodeMesh> out;
    if (!scene_)
        return out;
    // A std::function, as the lambda calls itself. Transforms are multiplied from the root down,
    // so helper nodes that Assimp puts in for pivots count too.
    std::function<void(const aiNode*, const aiMatrix4x4&)> walk = [&](const aiNode* node, const aiMatrix4x4& parent) {
        const aiMatrix4x4 world = parent * node->mTransformation;
        if (name == node->mName.C_Str() && node->mNumMeshes > 0) {
            NodeMesh nm;
            // A node's meshes are joined into one entry: two meshes with one UV channel each give
            // two uvNames.
            for (unsigned m = 0; m < node->mNumMeshes; ++m) {
                const aiMesh* mesh = scene_->mMeshes[node->mMeshes[m]];
                for (unsigned c = 0; c < AI_MAX_NUMBER_OF_TEXTURECOORDS && mesh->HasTextureCoords(c); ++c)
                    nm.uvNames.push_back(mesh->HasTextureCoordsName(c) ? mesh->GetTextureCoordsName(c)->C_Str() : "");
                for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
                    const aiFace& face = mesh->mFaces[f];
                    nm.polygonSizes.push_back(face.mNumIndices);
                    for (unsigned k = 0; k < face.mNumIndices; ++k) {
                        const unsigned v = face.mIndices[k];
                        const aiVector3D p = world * mesh->mVertices[v];
                        Corner corner{{p.x, p.y, p.z}, {}};
                        for (unsigned c = 0; c < AI_MAX_NUMBER_OF_TEXTURECOORDS && mesh->HasTextureCoords(c); ++c)
                            corner.uvs.push_back({mesh->mTextureCoords[c][v].x, mesh->mTextureCoords[c][v].y});
                        nm.corners.push_back(corner);
                    }
                }
            }
            out.push_back(std::move(nm));
        }
        for (unsigned i = 0; i < node->mNumChildren; ++i)
            walk(node->mChildren[i], world);
    };
    walk(scene_->mRootNode, aiMatrix4x4());
    return out;
}

double AssimpScene::metadataFloat(const std::string& key) const
{
    float v = 0.0f;
    // Get returns false when the key is absent or its value is not stored as a float.
    if (scene_ && scene_->mMetaData && scene_->mMetaData->Get(key, v))
        return v;
    return std::nan("");
}

} // namespace reference
