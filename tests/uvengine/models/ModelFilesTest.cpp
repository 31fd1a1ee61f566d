// The UVs of every model file in Debian's Assimp test models that the application imports and that has
// UVs, packed object by object: every layout keeps its promises, and no file ends the call badly.

#include "LayoutChecker.h"
#include "StrandelLib.h"
#include "TestMeshes.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <numbers>
#include <string>
#include <tuple>

namespace {

const char* const modelRoot = "/usr/share/assimp/models";

bool Imported(const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".fbx" || ext == ".dae" || ext == ".obj" || ext == ".gltf" || ext == ".glb" || ext == ".ply" ||
           ext == ".stl";
}

// One object per mesh with UVs; coinciding positions and coinciding UVs are welded, as the application does
// before it packs.
std::deque<uvtest::TestObject> ObjectsOf(const aiScene& scene)
{
    std::deque<uvtest::TestObject> objects;
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
        const aiMesh& mesh = *scene.mMeshes[m];
        if (!mesh.HasTextureCoords(0) || mesh.mNumFaces == 0)
            continue;
        uvtest::TestObject object;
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

} // namespace

TEST(ModelFiles, EveryModelWithUVsPacksIntoALayoutThatKeepsItsPromises)
{
    ASSERT_TRUE(std::filesystem::is_directory(modelRoot)) << "install Debian's assimp-testmodels";
    size_t packedModels = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(modelRoot)) {
        if (!entry.is_regular_file() || !Imported(entry.path()) ||
            entry.path().string().find("/invalid/") != std::string::npos)
            continue;
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(entry.path().string(), 0);
        if (scene == nullptr)
            continue;
        std::deque<uvtest::TestObject> objects = ObjectsOf(*scene);
        if (objects.empty())
            continue;
        const std::string name = entry.path().string().substr(std::string(modelRoot).size() + 1);

        StrandelLib::StrandelLibOptions options = uvtest::DefaultOptions();
        options.padding = 4.0;
        options.rotation = 1;
        std::vector<StrandelLib::SimpleLibObject> views;
        for (auto& object : objects)
            views.push_back(object.View());
        char* errorText = nullptr;
        const int32_t result = StrandelLib::PackObjects(&options, views.data(), static_cast<uint32_t>(views.size()),
                                                        &errorText, nullptr, nullptr);
        // Models whose UVs are degenerate or broken fail with a text; nothing else may happen.
        EXPECT_TRUE(result == StrandelLib::PackSucceeded ||
                    (result == StrandelLib::PackFailed && errorText != nullptr && *errorText != 0) ||
                    result == StrandelLib::PackInvalidInput)
            << name << ": result " << result;
        if (result == StrandelLib::PackSucceeded) {
            ++packedModels;
            uvtest::PackingPromise promise;
            promise.width = options.width;
            promise.height = options.height;
            promise.paddingPixels = options.padding;
            promise.rotationStep = std::numbers::pi / 2;
            promise.rotationSteps = 1;
            for (auto& object : objects) {
                if (object.resultVertices == nullptr)
                    continue;
                const uvtest::ResultLayout layout = uvtest::LayoutFromResults(
                    object.resultVertices, object.numResultVertices, object.resultIndices, object.polygonDegrees);
                promise.referenceCorners =
                    uvtest::ReferenceCorners(object.uvVertices.data(), object.uvIndices.data(), object.polygonDegrees);
                const uvtest::PackedLayoutReport report = uvtest::CheckPackedLayout(layout, promise);
                EXPECT_TRUE(report.Ok()) << name << ": " << report.Summary();
            }
        }
        StrandelLib::FreePackResults(views.data(), static_cast<uint32_t>(views.size()), &errorText);
    }
    EXPECT_GE(packedModels, 20u) << "the test models should give many packable objects";
}
