// Whole viewport frames at 1280 x 800: the time of a frame while orbiting a generated 1,000,000-triangle
// model, in the matcap look (with ambient occlusion) and in the stretch look (without), and the CPU time
// per frame of a scene of 10,000 objects. Needs an X display for its OpenGL context (run under xvfb-run).
#include "../tests/render/support/DocumentFixture.h"

#include <BuiltinShaders.h>
#include <ChannelDisplay.h>
#include <DisplayParams.h>
#include <Logging.h>
#include <RendererStorage.h>
#include <SceneLoading.h>
#include <SceneStorage.h>
#include <UVLoader.h>
#include <ViewportFrame.h>
#include <view/ViewmodeHandler.h>

#include <quilm3d/GLFunctions.h>
#include <quilm3d/Scene.h>

#include "OffscreenContext.h"

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Shared by the storage in makeTarget and the size passed to gl::render, so the frame and its
// target always agree.
constexpr int width = 1280, height = 800;

// A wavy grid of columns x rows quads (two triangles each), mapped over one UV tile.
docfixture::Object grid(int columns, int rows)
{
    docfixture::Object object;
    object.name = "Grid";
    docfixture::Channel channel;
    // Appends one position and one UV per call, which keeps the two arrays in step. Positions span
    // 0 to 4 in x and y, UVs 0 to 1, and heights 0 to 0.2.
    const auto corner = [&](int x, int y) {
        object.corners.emplace_back(float(x) / columns * 4.f, float(y) / rows * 4.f, 0.05f * float((x * 7 + y * 3) % 5));
        channel.uvs.insert(channel.uvs.end(), {float(x) / columns, float(y) / rows, 0.f});
    };
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            // Has to be read before the four corner calls, while the size is still the index of
            // this quad's first corner. Quads share no corners, so 500 x 1000 of them hold
            // 2,000,000.
            const auto first = static_cast<std::uint32_t>(object.corners.size());
            corner(x, y);
            corner(x + 1, y);
            corner(x + 1, y + 1);
            corner(x, y + 1);
            object.polygonSizes.push_back(4);
            // Both triangles share the diagonal from first to first + 2; the second quad of the
            // grid yields 4, 5, 6 and 4, 6, 7.
            object.triangles.insert(object.triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        }
    // Corner k uses UV k, because corner() added them in pairs; the index list is therefore simply
    // 0, 1, 2 and so on.
    channel.indices.resize(object.corners.size());
    for (std::uint32_t k = 0; k < channel.indices.size(); ++k)
        channel.indices[k] = k;
    object.channels = {channel};
    return object;
}

// A square grid of n small quads, each with its own channel 0.
std::vector<docfixture::Object> manyObjects(int n)
{
    std::vector<docfixture::Object> objects;
    // Objects per row; 10,000 objects fill 100 rows.
    const int side = 100;
    for (int i = 0; i < n; ++i) {
        std::string name = "Q";
        name += std::to_string(i);
        docfixture::Object object = docfixture::quad(name, float(i % side) * 1.5f);
        // Integer division gives the row and the remainder above gives the column. Object 250 is
        // in column 50 of row 2, so quad receives 75 and the corners rise by 3 in y.
        for (glm::vec3& c : object.corners)
            c.y += float(i / side) * 1.5f;
        object.channels = {docfixture::cornerChannel(object, 0)};
        objects.push_back(std::move(object));
    }
    return objects;
}

// Builds the document, loads its render scene, makes that scene active and adds channel 0 of every
// object before selecting UV map 0. The printed time covers all of these steps. The caller needs
// the returned id to unload the scene.
uuids::uuid loadActive(const char* what, const std::vector<docfixture::Object>& objects)
{
    const auto start = std::chrono::steady_clock::now();
    const uuids::uuid id = docfixture::makeDocument(objects);
    gl::loadScene(id, "/bench/frame.fbx");
    // Must come before getActiveScene below, whose result is dereferenced at once and has to be
    // the scene just loaded.
    getRendererStorage().setActiveScene(id);
    quilm3d::Scene& scene = *getRendererStorage().getActiveScene();
    for (unsigned i = 0; i < objects.size(); ++i)
        UVLoader::addUV(&scene, i, 0, {});
    gl::setActiveUVMap(0);
    std::printf("%-48s loaded into the render state in %.2f s\n", what,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return id;
}

// Counts only the time the calling thread spends on a processor: waiting for the GPU while asleep
// adds nothing, nor does work done by other threads. Comparing it with wall time shows how much of
// a frame is the drawing thread's own work.
double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Joins whole seconds and nanoseconds: 2 s and 500,000,000 ns become 2.5.
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// wallMs and cpuMs are means over the frames after the first one; firstMs is the wall time of that
// first frame alone.
struct Figures {
    double wallMs = 0, cpuMs = 0, firstMs = 0;
};

// Frames orbiting the active scene's camera; the first frame (uploads) is reported on its own.
Figures orbit(std::uint32_t fbo, int frames)
{
    Figures figures;
    GeoCamera& camera = getRendererStorage().getActiveCamera();
    // The inclusive bound renders one frame more than asked for: with frames = 8 there are nine,
    // of which frame 0 is reported apart and eight are averaged.
    for (int i = 0; i <= frames; ++i) {
        // Each frame turns the camera by a further 0.05, so no two frames of a run show the same
        // view. The angles are set before the clocks start.
        camera.setAngles(glm::vec3(0.3f, 0.05f * float(i), 0.f));
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuSeconds();
        gl::render(fbo, width, height);
        // Waits for the GPU inside the timed span; without it the wall time could end while the
        // frame is still being drawn.
        quilm3d::gl().glFinish();
        const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const double cpu = (threadCpuSeconds() - cpuStart) * 1000.0;
        if (i == 0) {
            figures.firstMs = wall;
            continue;
        }
        // Adding each frame's share gives the mean directly, with no division afterwards: four
        // frames of 10 ms add 2.5 each. It holds because frame 0 never reaches this line.
        figures.wallMs += wall / frames;
        figures.cpuMs += cpu / frames;
    }
    return figures;
}

void print(const char* what, const Figures& f)
{
    std::printf("%-48s first %8.1f ms   per frame %8.1f ms wall, %8.1f ms CPU of the drawing thread\n", what,
                f.firstMs, f.wallMs, f.cpuMs);
}

// Creates a framebuffer with a colour texture and a depth and stencil buffer, and leaves it bound.
// Needs a current context; the objects last as long as that context, as nothing here deletes them.
std::uint32_t makeTarget()
{
    quilm3d::GLFunctions& f = quilm3d::gl();
    GLuint texture = 0, depth = 0, fbo = 0;
    f.glGenTextures(1, &texture);
    f.glBindTexture(GL_TEXTURE_2D, texture);
    // The null pointer reserves the storage without uploading pixels; the contents are undefined
    // until something is drawn.
    f.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    f.glGenRenderbuffers(1, &depth);
    f.glBindRenderbuffer(GL_RENDERBUFFER, depth);
    f.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    f.glGenFramebuffers(1, &fbo);
    f.glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    f.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    f.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    return fbo;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    OffscreenContext context;
    if (!context.makeCurrent())
        return 1;
    // The pipeline and the shaders need the context made current above, and both are set up before
    // any scene is loaded or timed.
    gl::initPipeline();
    compileEmbeddedShaders();
    const std::uint32_t fbo = makeTarget();
    std::printf("viewport %d x %d, renderer %s\n", width, height,
                reinterpret_cast<const char*>(quilm3d::gl().glGetString(GL_RENDERER)));

    // Either part alone with "model" or "objects" as the argument.
    const std::string only = argc > 1 ? argv[1] : "";
    // Tests for the other part's name, so no argument, or an unknown word, runs both parts, while
    // "model" runs this one alone.
    if (only != "objects") {
        // 500 x 1000 quads: 1,000,000 triangles.
        const uuids::uuid big = loadActive("1,000,000 triangles", {grid(500, 1000)});
        gl::getDisplayParams().flags = gl::displayMatcap | gl::displayAmbientOcclusion;
        print("1,000,000 triangles, matcap look, 3D view", orbit(fbo, 8));
        // The model stays loaded, so the first frame of the next orbit shows the cost of changing
        // the look rather than that of a fresh load.
        gl::switchStretchColorShader();
        print("1,000,000 triangles, stretch look, 3D view", orbit(fbo, 8));
        // The stretch look would otherwise carry over into the objects part, which sets no look of
        // its own before its first orbit.
        gl::switchMatcapSSAOShader();
        gl::unloadScene(big);
        SceneStorage::get().discardScene(big);
    }
    if (only != "model") {
        const uuids::uuid many = loadActive("10,000 objects", manyObjects(10000));
        print("10,000 objects, matcap look, 3D view", orbit(fbo, 20));
        gl::switchStretchColorShader();
        print("10,000 objects, stretch look, 3D view", orbit(fbo, 20));
        gl::unloadScene(many);
    }
    return 0;
}
