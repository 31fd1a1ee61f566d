// The UVs of every model file in Debian's Assimp test models that the application imports and that has
// UVs, packed object by object: every layout keeps its promises, and no file ends the call badly.

#include "AssimpObjects.h"
#include "LayoutChecker.h"
#include "PackCall.h"
#include "StrandelLib.h"

#include <assimp/Importer.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numbers>
#include <string>

namespace {

const char* const modelRoot = "/usr/share/assimp/models";

// Selects by extension alone; the content is judged later, when Assimp reads the file.
bool Imported(const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    // Lower case makes a name such as MODEL.FBX match. The parameter is an unsigned char because
    // tolower is undefined for negative values, which a plain char can hold.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".fbx" || ext == ".dae" || ext == ".obj" || ext == ".gltf" || ext == ".glb" || ext == ".ply" ||
           ext == ".stl";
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
        // The importer owns the scene it returns, so it has to live until the objects have been
        // taken from it. A new one per file keeps the models apart.
        Assimp::Importer importer;
        // Without post-processing flags Assimp does not triangulate, so polygons with more than
        // three corners reach the packer as they are.
        const aiScene* scene = importer.ReadFile(entry.path().string(), 0);
        if (scene == nullptr)
            continue;
        uvtest::PackCall call;
        call.objects = uvtest::ObjectsOfScene(*scene);
        if (call.objects.empty())
            continue;
        const std::string name = entry.path().string().substr(std::string(modelRoot).size() + 1);

        call.options.padding = 4.0;
        call.options.rotation = 1;
        // A plain failure must bring an error text, while invalid input passes without one. Any
        // other result code fails the test and names the model.
        const int32_t result = call.Pack();
        // Models whose UVs are degenerate or broken fail with a text; nothing else may happen.
        EXPECT_TRUE(result == StrandelLib::PackSucceeded ||
                    (result == StrandelLib::PackFailed && !call.Error().empty()) ||
                    result == StrandelLib::PackInvalidInput)
            << name << ": result " << result;
        if (result == StrandelLib::PackSucceeded) {
            ++packedModels;
            // States the options of the call in the checker's terms, so the layout is measured
            // against what was actually asked for.
            uvtest::PackingPromise promise;
            promise.width = call.options.width;
            promise.height = call.options.height;
            promise.paddingPixels = call.options.padding;
            promise.rotationStep = std::numbers::pi / 2;
            promise.rotationSteps = 1;
            for (const uvtest::TestObject& object : call.objects) {
                // An object can come back without result vertices even when the call succeeds, and
                // then there is no layout to check.
                if (object.resultVertices == nullptr)
                    continue;
                promise.referenceCorners =
                    uvtest::ReferenceCorners(object.uvVertices.data(), object.uvIndices.data(), object.polygonDegrees);
                const uvtest::PackedLayoutReport report = uvtest::CheckPackedLayout(call.Layout(object), promise);
                EXPECT_TRUE(report.Ok()) << name << ": " << report.Summary();
            }
        }
    }
    // Files that fail to import or pack are passed over above, so without this minimum the test
    // could succeed with nothing checked.
    EXPECT_GE(packedModels, 20u) << "the test models should give many packable objects";
}
