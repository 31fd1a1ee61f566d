/*
 * Runs the engine's start-up pieces against a real OpenGL context: loading entry points, reporting
 * errors and building ready-made instances. The fixture supplies the context and its functions,
 * and LogCapture collects what the engine logs while it is in scope. The error test relies on each
 * report consuming the pending error, so every case starts from a clean state.
 */
#include <quilm3d/GLStartup.h>
#include <quilm3d/Material.h>
#include <quilm3d/ObjectFactories.h>
#include <quilm3d/RenderMesh.h>

#include "support/GLTest.h"
#include "support/LogCapture.h"

#include <vector>

namespace {

using namespace quilm3d;
using gltest::GLTest;

class EngineStartup : public GLTest {};

TEST_F(EngineStartup, ResolvesTheEntryPointsOfTheCurrentContext)
{
    LogCapture log;
    // Any non-zero value means success, and a successful load logs nothing.
    EXPECT_NE(initializeGlad(), 0);
    EXPECT_EQ(log.text(), "");
}

TEST_F(EngineStartup, ErrorReportTakesOneErrorWithItsText)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*raise)(GLFunctions&);
        unsigned code;
        const char* text;
    };
    // Each call breaks one rule of OpenGL: an unknown capability, a negative size, and a draw
    // without the state it needs. The invalid value has no text of its own, so the general one is
    // expected, though its code is still returned.
    const Case cases[] = {
        {"bad capability", [](GLFunctions& f) { f.glEnable(0x1234); }, GL_INVALID_ENUM,
         "Invalid enum, an unacceptable value is specified for an enumerated argument."},
        {"negative size", [](GLFunctions& f) { f.glViewport(0, 0, -1, -1); }, GL_INVALID_VALUE, "Unknown error code"},
        {"draw without vertex array", [](GLFunctions& f) { f.glDrawArrays(GL_TRIANGLES, 0, 3); },
         GL_INVALID_OPERATION, "Invalid operation, the specified operation is not allowed in the current state. \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture per case keeps a message from an earlier case from satisfying this one.
        LogCapture log;
        c.raise(gl());
        EXPECT_EQ(checkOpenGLErrors(), c.code);
        EXPECT_TRUE(log.contains("error OpenGL error: " + std::to_string(c.code) + " Error string: " + c.text))
            << log.text();
        // Reading an OpenGL error also clears it, so the second check has to come back empty.
        EXPECT_EQ(checkOpenGLErrors(), 0u);
    }
    LogCapture quiet;
    EXPECT_EQ(checkOpenGLErrors(), 0u);
    EXPECT_EQ(quiet.text(), "");
}

TEST_F(EngineStartup, FactoriesBuildInstancesThatUploadOnFirstUpdate)
{
    // The empty instance has a material but no shader, so callers can set one without creating the
    // material first.
    const auto empty = oiFactoryEmptyInvalidRenderMesh("empty");
    EXPECT_EQ(empty->getName(), "empty");
    EXPECT_FALSE(empty->isRenderable());
    ASSERT_NE(empty->getMaterial(), nullptr);
    EXPECT_EQ(empty->getMaterial()->getShader(), nullptr);

    const auto plane = oiFactoryPlaneXZ("plane");
    ASSERT_TRUE(plane->isRenderable());
    Mesh& planeMesh = *plane->getRenderMesh()->getGeoMesh();
    // Two triangles share the edge between vertices 0 and 1, so four vertices are enough for the
    // square.
    EXPECT_EQ(planeMesh.getIndices(), (std::vector<std::uint32_t>{0, 1, 2, 0, 3, 1}));
    EXPECT_EQ(planeMesh.getDataBufferDesc(DataStream::Normal).components, 3);
    // The buffer holds raw bytes; the three components checked above are what allow reading it as
    // vec3. Entry 3 is the last of the four vertices.
    const auto* normals = reinterpret_cast<const glm::vec3*>(planeMesh.getDataBuffer(DataStream::Normal).data());
    EXPECT_EQ(normals[3], glm::vec3(0, 1, 0));
    EXPECT_EQ(planeMesh.getDataBufferDesc(DataStream::Texcoord0).components, 2);
    // The plane is a unit square centred on the origin and flat in y.
    EXPECT_EQ(planeMesh.getAABB().min, glm::vec3(-0.5f, 0, -0.5f));
    EXPECT_EQ(planeMesh.getAABB().max, glm::vec3(0.5f, 0, 0.5f));
    const auto overlay = oiFactoryOverlay("overlay");
    ASSERT_TRUE(overlay->isRenderable());
    Mesh& overlayMesh = *overlay->getRenderMesh()->getGeoMesh();
    EXPECT_FALSE(overlayMesh.hasDataBuffer(DataStream::Normal));
    // The overlay reaches x and y of 1, the edge of clip space, and lies flat at z = 0.
    EXPECT_EQ(overlayMesh.getAABB().max, glm::vec3(1, 1, 0));
    // This step needs the fixture's current context, unlike the checks above that only read data
    // kept in memory.
    overlay->getRenderMesh()->update();
}

} // namespace
