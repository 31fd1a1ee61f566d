// Loads a large FBX (written here through our FBX layer) into the document and into the render scene,
// and prints the time of every stage: read, convert, UV meshes and channel display. Needs an X display
// for its offscreen OpenGL context (run under xvfb-run).
#include <FbxDocumentIO.h>
#include <FbxFixture.h>
#include <FileIO.h>
#include <Logging.h>
#include <RendererStorage.h>
#include <SceneLoading.h>
#include <SceneStorage.h>
#include <UVLoader.h>

#include <quilm3d/GLFunctions.h>
#include <quilm3d/RenderMesh.h>
#include <quilm3d/Scene.h>

#include "OffscreenContext.h"

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// A grid of columns x rows quads (two triangles each) with one UV per control point.
fixture::MeshRecipe grid(int columns, int rows)
{
    fixture::MeshRecipe mesh;
    mesh.name = "Grid";
    fixture::UVSet uvs{"map1", "ByPolygonVertex", "IndexToDirect", {}, {}};
    // Both bounds are inclusive because a row of quads needs one more point than it has quads: 250
    // x 200 quads take 251 x 201 = 50,451 points.
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x <= columns; ++x) {
            // The remainder runs from 0 to 4, so heights lie between 0 and 0.4 and the surface is
            // not flat; point (1, 0) gets 7 % 5 = 2, a height of 0.2.
            mesh.points.insert(mesh.points.end(), {double(x), double(y), 0.1 * ((x * 7 + y * 3) % 5)});
            // The cast to double comes before the division; in integers every U except that of the
            // last column would be 0.
            uvs.uv.insert(uvs.uv.end(), {double(x) / columns, double(y) / rows});
        }
    // Must match the order in which the loops above append points: row by row, columns + 1 to a
    // row. With 250 columns, at(0, 1) is 251.
    const auto at = [columns](int x, int y) { return y * (columns + 1) + x; };
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            // The corners go round the quad, so its edges do not cross; the first one is 0, 1,
            // 252, 251. The same four numbers serve as UV indices, since each point's UV was
            // appended at the same position.
            const std::vector<int> quad{at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y + 1)};
            mesh.polygons.push_back(quad);
            uvs.index.insert(uvs.index.end(), quad.begin(), quad.end());
        }
    mesh.uvs.push_back(std::move(uvs));
    return mesh;
}

// steady_clock never goes backwards, so a change of the system time during a stage cannot distort
// its figure.
double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    OffscreenContext context;
    if (!context.makeCurrent())
        return 1;

    // 250 x 200 quads: 100,000 triangles.
    const int columns = 250, rows = 200;
    fixture::Builder builder;
    const auto geometry = builder.addMesh(grid(columns, rows));
    builder.addModel("Grid", 0, geometry);
    const auto bytes = fixture::encode(builder.build(), {"binary", 7400, -1});
    const std::string path = (std::filesystem::temp_directory_path() / "quennix_scene_load_bench.fbx").string();
    std::string error;
    if (!fbx::writeFileBytes(path, bytes, error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    std::printf("model: %d triangles, %zu bytes of binary FBX\n", columns * rows * 2, bytes.size());

    // This id ties the loaded file, the render scene and the stored meshes together; the stages
    // below and the cleanup at the end all look their data up by it.
    const uuids::uuid id = uuids::uuid_system_generator{}();
    // The clock starts only now, which keeps building, encoding and writing the test file out of
    // the read time.
    auto start = std::chrono::steady_clock::now();
    if (!FileIO::get().loadFile(path, id, error)) {
        std::fprintf(stderr, "read failed: %s\n", error.c_str());
        return 1;
    }
    std::printf("read:            %8.3f s\n", secondsSince(start));

    start = std::chrono::steady_clock::now();
    // Works from what loadFile stored under the id, so it has to follow a successful read; the
    // scene lookup after it is dereferenced without a check.
    gl::loadScene(id, path);
    quilm3d::Scene& scene = *rendererStorage.findScene(id);
    for (const auto& instance : scene.getOIs())
        if (instance->getRenderMesh())
            instance->getRenderMesh()->update(); // the first frame's upload
    // OpenGL calls may return before the work is done. Waiting here puts the upload into this
    // stage's time instead of letting it spill into the next one.
    quilm3d::gl().glFinish();
    std::printf("convert:         %8.3f s (render scene, scale, cameras, GPU upload)\n", secondsSince(start));

    start = std::chrono::steady_clock::now();
    const unsigned objects = SceneStorage::get().getNumObjects(id);
    for (unsigned object = 0; object < objects; ++object)
        for (unsigned channel = 0; channel < FileIO::numMapChannels(); ++channel)
            if (SceneStorage::get().getMeshStorage(id, object).uvChannels[channel].hasData)
                UVLoader::addUV(&scene, object, channel, {});
    std::printf("UV meshes:       %8.3f s\n", secondsSince(start));

    // Showing channel 0: the guides for its tile extent and its line meshes on the GPU.
    start = std::chrono::steady_clock::now();
    UVChannelStorage& shown = SceneStorage::get().getMeshStorage(id, 0).uvChannels[0];
    // Rounds the extent up to whole tiles and asks for at least one in each direction: a tileU of
    // 0.4 gives 1, and 2.3 gives 3.
    UVLoader::updateUVRootGuides(scene, static_cast<unsigned>(std::ceil(std::max(shown.tileU, 1.f))),
        static_cast<unsigned>(std::ceil(std::max(shown.tileV, 1.f))));
    for (const auto& instance : scene.getOIs()) {
        const auto uvIndex = instance->getUserData("uvIndex");
        // Instances without a uvIndex are passed over before the value is read; where there is
        // one, std::get requires it to hold a 32-bit unsigned integer.
        if (uvIndex && std::get<std::uint32_t>(*uvIndex) == 0)
            instance->getRenderMesh()->update();
    }
    quilm3d::gl().glFinish();
    std::printf("channel display: %8.3f s (tile guides, channel 0 lines uploaded)\n", secondsSince(start));

    // From here on the data behind scene and shown is being released, so neither reference may be
    // used below.
    gl::unloadScene(id);
    FileIO::get().closeFile(id);
    SceneStorage::get().discardScene(id);
    std::filesystem::remove(path);
    return 0;
}
