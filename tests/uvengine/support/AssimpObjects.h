#pragma once
// Test objects from the meshes of an Assimp scene. Header only: the support library does not link Assimp;
// the programs that include this do.

#include "TestMeshes.h"

#include <assimp/scene.h>

#include <deque>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace uvtest {

// One object per mesh with UVs and at least one polygon; coinciding positions and coinciding UVs are welded, as
// the application does before it packs. Points and lines carry no UV area and are left out.
inline std::deque<TestObject> ObjectsOfScene(const aiScene& scene)
{
    std::deque<TestObject> objects;
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
        const aiMesh& mesh = *scene.mMeshes[m];
        if (!mesh.HasTextureCoords(0) || mesh.mNumFaces == 0)
            continue;
        TestObject object;
        std::map<std::tuple<double, double, double>, uint32_t> positions;
        std::map<std::pair<double, double>, uint32_t> uvs;
        std::vector<uint32_t> geoOf(mesh.mNumVertices), uvOf(mesh.mNumVertices);
        for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
            const aiVector3D& p = mesh.mVertices[v];
            const aiVector3D& t = mesh.mTextureCoords[0][v];
            auto [g, newPosition] = positions.emplace(std::tuple<double, double, double>{p.x, p.y, p.z}, 0);
            if (newPosition)
                g->second = object.AddGeoVertex(p.x, p.y, p.z);
            auto [u, newUV] = uvs.emplace(std::pair<double, double>{t.x, t.y}, 0);
            if (newUV)
                u->second = object.AddUVVertex(t.x, t.y);
            geoOf[v] = g->second;
            uvOf[v] = u->second;
        }
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            const aiFace& face = mesh.mFaces[f];
            if (face.mNumIndices < 3)
                continue;
            std::vector<uint32_t> geo, uv;
            for (unsigned k = 0; k < face.mNumIndices; ++k) {
                geo.push_back(geoOf[face.mIndices[k]]);
                uv.push_back(uvOf[face.mIndices[k]]);
            }
            object.AddPolygonIndices(geo, uv);
        }
        if (object.PolygonCount() > 0)
            objects.push_back(std::move(object));
    }
    return objects;
}

} // namespace uvtest
