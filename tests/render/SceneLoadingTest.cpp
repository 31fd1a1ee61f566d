// Loading document scenes into the render state: scale, default cameras, unloading; and picking
// (needs a GL context for the render meshes).
#include "support/DocumentFixture.h"
#include "support/GLTest.h"

#include <Navigation.h>
#include <Picking.h>
#include <RendererStorage.h>
#include <SceneLoading.h>
#include <Signaling.h>

#include <quilm3d/RenderMesh.h>

#include <QSignalSpy>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace {

using docfixture::Object;
using gltest::GLTest;

// One NaN or infinite element is enough to fail, as a division by a zero radius would produce.
bool finite(const glm::mat4& m)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r]))
                return false;
    return true;
}

// Every scene made through load() is recorded, so that tests can stop at a failed assertion and
// TearDown still unloads what they left.
class SceneLoading : public GLTest {
protected:
    void TearDown() override
    {
        // The scenes go before the base class teardown, since their render meshes need the GL
        // context.
        for (const auto& id : loaded)
            gl::unloadScene(id);
        GLTest::TearDown();
    }
    uuids::uuid load(const std::vector<Object>& objects)
    {
        const auto id = docfixture::makeDocument(objects);
        // ASSERT_TRUE needs a function returning void, so a failed load is recorded here and the
        // test goes on with the id.
        EXPECT_TRUE(gl::loadScene(id, "/models/fixture.fbx"));
        loaded.push_back(id);
        return id;
    }
    std::vector<uuids::uuid> loaded;
};

TEST_F(SceneLoading, SceneIsScaledToTheCommonRadiusAndFramed)
{
    Object plate = docfixture::quad("Plate");
    for (glm::vec3& corner : plate.corners)
        corner *= glm::vec3(30.f, 40.f, 1.f); // box diagonal 50: radius 25 around (15, 20, 0)
    const auto id = load({plate});

    quilm3d::Scene* scene = rendererStorage.findScene(id);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getName(), "/models/fixture.fbx");
    // The factor is 100 divided by the box radius: 100 / 25 = 4. The centre scales with it, from
    // (15, 20, 0) to (60, 80, 0).
    EXPECT_EQ(scene->findOiByName("geometryRoot")->getLocalPRS().scale, glm::vec3(4.f));
    const auto& sphere = rendererStorage.getSceneBoundingSphere(id);
    EXPECT_NEAR(sphere.radius, 100.f, 1e-4f);
    EXPECT_NEAR(glm::distance(sphere.center, glm::vec3(60.f, 80.f, 0.f)), 0.f, 1e-4f);
    // The stored sphere is the scaled geometry's sphere.
    EXPECT_NEAR(scene->calculateBoundingSphereByObjectAABB().radius, 100.f, 1e-3f);

    rendererStorage.setActiveScene(id);
    GeoCamera& camera = rendererStorage.getActiveCamera();
    // The distance at which a sphere of radius 100 just fits a 40 degree field of view: 100 /
    // sin(20°) = 292.38.
    EXPECT_NEAR(camera.getRadius(), 292.38f, 0.01f);
    EXPECT_FLOAT_EQ(camera.getNearFar().y, 2000.f);
    EXPECT_FLOAT_EQ(camera.getFovDegrees(), 40.f);
    EXPECT_EQ(camera.getCenter(), sphere.center);
    EXPECT_EQ(gl::getActiveUVCamera().getEye(), glm::vec3(0.5f, 0.5f, 1.f));
    gl::getActiveUVCamera().setPanLimits({3.f, 3.f});
    // Loading does not change which scene is active.
    const auto other = load({docfixture::quad("Other")});
    EXPECT_EQ(rendererStorage.getActiveSceneId(), id);
    EXPECT_NE(rendererStorage.findScene(other), nullptr);
}

TEST_F(SceneLoading, ScenesWithoutExtentGetFiniteCameras)
{
    // Four equal corners give a box of radius 0, from which no scale can be derived by division.
    // Such a scene keeps scale 1 and is given the common radius of 100, just like a scene with no
    // objects.
    Object point = docfixture::quad("Point");
    for (glm::vec3& corner : point.corners)
        corner = glm::vec3(3.f, 3.f, 3.f);
    const std::vector<std::pair<const char*, std::vector<Object>>> cases{
        {"no objects", {}},
        {"all vertices in one point", {point}},
    };
    for (const auto& [what, objects] : cases) {
        SCOPED_TRACE(what);
        const auto id = load(objects);
        const auto& sphere = rendererStorage.getSceneBoundingSphere(id);
        EXPECT_FLOAT_EQ(sphere.radius, 100.f);
        EXPECT_EQ(rendererStorage.findScene(id)->findOiByName("geometryRoot")->getLocalPRS().scale, glm::vec3(1.f));
        rendererStorage.setActiveScene(id);
        GeoCamera& camera = rendererStorage.getActiveCamera();
        camera.updateClipPlanes();
        EXPECT_TRUE(finite(camera.getLookAt()));
        EXPECT_TRUE(finite(camera.getProjection()));
        camera.zoom({0.f, -120.f}, {1.f, 0.f});
        // A non-finite element in either factor makes an element of the product non-finite, so one
        // check covers both matrices after the zoom.
        EXPECT_TRUE(finite(camera.getLookAt() * camera.getProjection()));
    }
    // The last case is the point scene; with scale 1 its centre stays at (3, 3, 3).
    EXPECT_EQ(rendererStorage.getSceneBoundingSphere(loaded.back()).center, glm::vec3(3.f));
}

TEST_F(SceneLoading, UnloadingTheActiveSceneShowsTheBackdrop)
{
    const auto shown = load({docfixture::quad("A")});
    const auto hidden = load({docfixture::quad("B")});
    rendererStorage.setActiveScene(shown);
    // The spy records from its construction on, so it has to exist before the first unload.
    QSignalSpy backdrop(&signaling, &Signaling::requestShowBackdrop);
    gl::unloadScene(hidden);
    EXPECT_EQ(backdrop.count(), 0);
    gl::unloadScene(shown);
    ASSERT_EQ(backdrop.count(), 1);
    EXPECT_TRUE(backdrop.takeFirst().at(0).toBool());
    EXPECT_EQ(rendererStorage.findScene(shown), nullptr);
    EXPECT_EQ(gl::getActiveUVCamera().getPanLimits(), glm::vec2(0.f)); // nil id: a fresh camera
    // Both scenes are already gone, so TearDown must not unload them a second time.
    loaded.clear();
}

// Picking on two overlapping quads one behind the other, seen along -Z.
class Picking : public GLTest {
protected:
    // Builds a 2 x 2 quad centred on the z axis in the plane of the given z, as two triangles
    // sharing the diagonal from corner 0 to corner 2. The kind goes into the render technique;
    // kind 2 is the line instance that picking has to pass over.
    static std::shared_ptr<quilm3d::ObjectInstance> quadAt(float z, std::int32_t kind = 0)
    {
        const std::vector<glm::vec3> corners{{-1, -1, z}, {1, -1, z}, {1, 1, z}, {-1, 1, z}};
        auto mesh = std::make_shared<quilm3d::Mesh>();
        // The size is in bytes, 4 corners of 12 bytes each, while the last argument counts the
        // floats per vertex.
        mesh->setDataBuffer(quilm3d::DataStream::Position, &corners[0].x, corners.size() * sizeof(glm::vec3),
            quilm3d::Type::Float, 3);
        mesh->setIndices({0, 1, 2, 0, 2, 3});
        auto instance = std::make_shared<quilm3d::ObjectInstance>();
        instance->setRenderMesh(std::make_shared<quilm3d::RenderMesh>(mesh));
        instance->setRenderTechnique({kind});
        return instance;
    }
};

TEST_F(Picking, NearestHitInFrontOfTheEyeOnly)
{
    const auto far = quadAt(-5.f);
    const auto near = quadAt(0.f);
    // The ray meets the quad at z = 0 after 10 units and the one at z = -5 after 15. Both list
    // orders are tried, so the result cannot come from taking the first or the last hit.
    const quilm3d::ray down{{0.2f, 0.3f, 10.f}, {0.f, 0.f, -1.f}};
    EXPECT_EQ(gl::getRaySceneIntersectionNearest({far, near}, down), near.get());
    EXPECT_EQ(gl::getRaySceneIntersectionNearest({near, far}, down), near.get());

    // A line instance in front is not pickable.
    EXPECT_EQ(gl::getRaySceneIntersectionNearest({quadAt(5.f, 2), far}, down), far.get());

    // Empty space.
    EXPECT_EQ(gl::getRaySceneIntersectionNearest({far, near}, {{3.f, 3.f, 10.f}, {0.f, 0.f, -1.f}}), nullptr);
    // Both quads lie behind an eye between them that looks away, and behind one inside their sphere.
    EXPECT_EQ(gl::getRaySceneIntersectionNearest({far, near}, {{0.f, 0.f, 10.f}, {0.f, 0.f, 1.f}}), nullptr);
    // The eye is 0.5 away from the centre of a quad whose bounding sphere has radius 1.41, so a
    // sphere test alone would report a hit. The triangles are behind the eye and must be rejected.
    EXPECT_EQ(gl::getRaySceneIntersectionNearest({near}, {{0.f, 0.f, 0.5f}, {0.f, 0.f, 1.f}}), nullptr);
    // From z = -1 looking down, the quad at z = 0 is behind the eye and the one at z = -5 is
    // ahead.
    EXPECT_EQ(gl::getRaySceneIntersectionNearest({far, near}, {{0.f, 0.f, -1.f}, {0.f, 0.f, -1.f}}), far.get());
}

TEST_F(Picking, TransformedInstancesAreHitInTheirOwnSpace)
{
    // Scaled by 4 and moved: the near quad now covers x in [9, 11] at z = 8.
    auto parent = std::make_shared<quilm3d::ObjectInstance>();
    parent->setLocalPosition({10.f, 0.f, 0.f});
    const auto near = quadAt(2.f);
    quilm3d::ObjectInstance::setParent(near, parent);
    near->setLocalScale({1.f, 1.f, 4.f});
    const auto far = quadAt(0.f);
    far->setLocalPosition({10.f, 0.f, 0.f});
    // Twenty times as wide, the far quad covers x from -10 to 30 at z = 0. It lies behind the
    // whole near quad and also catches the ray at x = 12, which passes the near one.
    far->setLocalScale({20.f, 20.f, 1.f});
    // At x = 10.5 the ray would miss a quad left at its untransformed x range of -1 to 1; in the
    // near quad's own space it passes at x = 0.5.
    const quilm3d::ray down{{10.5f, 0.f, 50.f}, {0.f, 0.f, -1.f}};
    EXPECT_EQ(gl::getRaySceneIntersectionNearest({far, near}, down), near.get());
    EXPECT_EQ(gl::getRaySceneIntersectionNearest({far, near}, {{12.f, 0.f, 50.f}, {0.f, 0.f, -1.f}}), far.get());
}

} // namespace
