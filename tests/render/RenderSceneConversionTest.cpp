// A document scene built in memory becomes the render scene's instance tree (needs a GL context for the
// render meshes).
#include "support/DocumentFixture.h"
#include "support/GLTest.h"
#include "support/MeshStreams.h"

#include <FileIO.h>
#include <UVLoader.h>

#include <quilm3d/Material.h>
#include <quilm3d/RenderMesh.h>
#include <quilm3d/Scene.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace {

using docfixture::Object;
using gltest::GLTest;

// A missing key gives a number that none of the tests expect, so the comparison fails with a
// readable value. A key of another type makes std::get throw.
std::uint32_t tag(const quilm3d::ObjectInstance& instance, const std::string& key)
{
    const auto value = instance.getUserData(key);
    return value ? std::get<std::uint32_t>(*value) : 0xffffffffu;
}

// Keeps the order of the scene's instance list, which the tests compare as well as the names.
std::vector<std::string> names(const quilm3d::Scene& scene)
{
    std::vector<std::string> list;
    for (const auto& instance : scene.getOIs())
        list.push_back(instance->getName());
    return list;
}

class RenderSceneConversion : public GLTest {
protected:
    // The render scene gets the same id as the document scene it is converted from.
    quilm3d::Scene convert(const uuids::uuid& id)
    {
        quilm3d::Scene scene(id);
        FileIO::get().convertSceneForRenderer(id, scene);
        return scene;
    }
};

// The list starts with four fixed instances, followed by the objects and then by their wireframes.
// The index arithmetic below depends on this: with two objects, the wireframe of instance i is
// instance i + 2.
TEST_F(RenderSceneConversion, FixedTreeThenObjectsThenWireframesInDocumentOrder)
{
    Object cube = docfixture::quad("Cube");
    cube.channels = {docfixture::cornerChannel(cube, 0)};
    // The offset of 2 puts the centre of the unit quad at x = 2.5, which is checked further down.
    const auto id = docfixture::makeDocument({cube, docfixture::quad("Plane", 2.f)});
    quilm3d::Scene scene = convert(id);

    EXPECT_EQ(names(scene), (std::vector<std::string>{"root", "geometryRoot", "uvRoot", "uvGuide", "Cube", "Plane",
                                "Cube_wireframe", "Plane_wireframe"}));
    const auto& ois = scene.getOIs();
    // Type tags as the conversion writes them: 0 for the three roots, 5 for the UV guide, 1 for
    // objects and 2 for wireframes. UV view instances, added in the next test, carry 4.
    const std::vector<std::uint32_t> types{0, 0, 0, 5, 1, 1, 2, 2};
    for (std::size_t i = 0; i < ois.size(); ++i)
        EXPECT_EQ(tag(*ois[i], "type"), types[i]) << ois[i]->getName();
    EXPECT_FALSE(ois[0]->hasParent());
    for (int i : {1, 2, 3})
        EXPECT_EQ(ois[i]->getParent(), ois[0].get());
    for (int i : {4, 5}) {
        EXPECT_EQ(ois[i]->getParent(), ois[1].get());
        EXPECT_EQ(tag(*ois[i], "objectIndex"), static_cast<std::uint32_t>(i - 4));
        // The conversion also writes back into the document: the record stores the id of its
        // instance, which links the two scenes.
        EXPECT_EQ(docfixture::record(id, i - 4).renderInstanceId, ois[i]->getUuid());
        EXPECT_EQ(ois[i]->getMaterial(), nullptr); // the look chooses the shader
    }
    for (int i : {6, 7}) {
        auto& wireframe = *ois[i];
        // A wireframe is a child of its object, not of geometryRoot, so it follows the object's
        // transform.
        EXPECT_EQ(wireframe.getParent(), ois[i - 2].get());
        EXPECT_EQ(tag(wireframe, "objectIndex"), static_cast<std::uint32_t>(i - 6));
        EXPECT_EQ(ois[i]->getRenderTechnique().kind, 2);
        // Stops here if there is no material, because the next line dereferences it.
        ASSERT_NE(ois[i]->getMaterial(), nullptr);
        EXPECT_EQ(std::get<float>(ois[i]->getMaterial()->getShaderParams().at("lineWidth")), 1.5f);
        // Four edges with two indices each.
        EXPECT_EQ(wireframe.getRenderMesh()->getIndicesCount(), 8u); // a quad's four edges
    }
    // The second object's geometry sits where the document put it.
    EXPECT_NEAR(ois[5]->getBoundingSphere().center.x, 2.5f, 1e-5f);
    const auto guide = meshstreams::read<glm::vec3>(*ois[3]->getRenderMesh()->getGeoMesh(),
        quilm3d::DataStream::Position);
    EXPECT_EQ(guide.size(), 8u); // one tile
    EXPECT_EQ(names(convert(docfixture::makeDocument({}))),
        (std::vector<std::string>{"root", "geometryRoot", "uvRoot", "uvGuide"}));
}

// An empty id makes addUV create an instance, while the id of an existing one makes it rebuild
// that instance's mesh.
TEST_F(RenderSceneConversion, UVViewInstancesAreAddedAndRebuiltInPlace)
{
    Object cube = docfixture::quad("Cube");
    cube.channels = {docfixture::cornerChannel(cube, 0), docfixture::Channel{2, "", {}, {}}};
    const auto id = docfixture::makeDocument({cube});
    quilm3d::Scene scene = convert(id);
    UVLoader::addUV(&scene, 0, 0, {});
    // The 2 is the number given to the channel above, not its place in the list, which is 1.
    UVLoader::addUV(&scene, 0, 2, {});
    const auto& ois = scene.getOIs();
    // Four fixed instances, the object and its wireframe make six, so the two UV instances are at
    // places 6 and 7.
    ASSERT_EQ(ois.size(), 8u);
    // A copy of the pointer, so the later checks still look at this instance after the scene has
    // changed.
    const auto uv0 = ois[6];
    EXPECT_EQ(uv0->getName(), "Cube_0");
    EXPECT_EQ(uv0->getParent(), scene.findOiByName("uvRoot").get());
    EXPECT_EQ(tag(*uv0, "type"), 4u);
    EXPECT_EQ(tag(*uv0, "objectIndex"), 0u);
    EXPECT_EQ(tag(*uv0, "uvIndex"), 0u);
    EXPECT_EQ(uv0->getRenderMesh()->getIndicesCount(), 8u); // closing edge included
    EXPECT_EQ(ois[7]->getName(), "Cube_2");
    EXPECT_FALSE(ois[7]->isRenderable()); // no data: nothing to draw

    // A packed channel is rebuilt in the same instance.
    docfixture::record(id, 0).uvChannels[0].currentIndices = {0, 1, 2, 2};
    UVLoader::addUV(&scene, 0, 0, uv0->getUuid());
    EXPECT_EQ(scene.getOIs().size(), 8u);
    // Corners 2 and 3 now share a UV, so the outline runs 0-1, 1-2, 2-2, 2-0. The edge of zero
    // length is kept, and the index count stays at 8.
    EXPECT_EQ(uv0->getRenderMesh()->getGeoMesh()->getIndices(),
        (std::vector<std::uint32_t>{0, 1, 1, 2, 2, 2, 2, 0}));

    UVLoader::updateUVRootGuides(scene, 3, 2);
    // Three by two tiles need 4 + 3 = 7 grid lines with two indices each, which makes 14. A single
    // tile has 2 + 2 lines and therefore 8.
    EXPECT_EQ(scene.findOiByName("uvGuide")->getRenderMesh()->getIndicesCount(), 14u);
    UVLoader::removeUV(&scene, uv0->getUuid());
    EXPECT_EQ(scene.findOiByName("Cube_0"), nullptr);
}

// The correction for a file format sits in the transform of geometryRoot, so it acts on all
// objects below it while the stored geometry stays as it was read.
TEST_F(RenderSceneConversion, DisplayTransformOfTheSourceFormat)
{
    struct Case {
        const char* what;
        std::string format;
        glm::mat4 root;
        // When this is false the root matrix must be ignored, even if it is not the identity.
        bool hasRoot;
        glm::vec3 fileZ; // where the file's point (0, 0, 1) is shown relative to the root
    };
    // This is only a shift of 5 along Z. Undoing it takes the point from z = 1 to z = -4. The zero
    // matrix further down has no inverse, so that case must fall back to showing the data as
    // stored.
    const glm::mat4 zUp = glm::translate(glm::mat4(1.f), {0.f, 0.f, 5.f});
    const std::vector<Case> cases{
        {"stl turns +Z up", "stl", glm::mat4(1.f), false, {0, 1, 0}},
        {"ply turns +Z up", "ply", glm::mat4(1.f), false, {0, 1, 0}},
        {"gltf root undone", "gltf glb", zUp, true, {0, 0, -4}},
        {"gltf without a root", "gltf glb", zUp, false, {0, 0, 1}},
        {"gltf with a singular root", "gltf glb", glm::mat4(0.f), true, {0, 0, 1}},
        {"fbx as stored", "fbx", glm::mat4(1.f), false, {0, 0, 1}},
        {"obj as stored", "obj", glm::mat4(1.f), false, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneContainer::SceneMetadata metadata;
        metadata.rootTransform = c.root;
        metadata.hasRootTransform = c.hasRoot;
        quilm3d::Scene scene = convert(docfixture::makeDocument({docfixture::quad("Q")}, c.format, &metadata));
        const auto root = scene.findOiByName("geometryRoot");
        // The fourth component is 1, so the translation of the root counts as well as its
        // rotation.
        const glm::vec4 shown = root->getTm() * glm::vec4(0.f, 0.f, 1.f, 1.f);
        EXPECT_NEAR(glm::distance(glm::vec3(shown), c.fileZ), 0.f, 1e-5f);
        // The correction may turn and move the scene but must not scale it, and that includes the
        // singular root.
        EXPECT_EQ(root->getLocalPRS().scale, glm::vec3(1.f));
    }
}

} // namespace
