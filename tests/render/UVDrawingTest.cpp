/*
 * Draws the UV view of small quad scenes into an offscreen target and checks how the UV data of a
 * document reaches the render meshes. Requests for UV updates are collected and carried out by one
 * later call, after which the tests compare mesh addresses to see what was rebuilt. Others switch
 * the active channel and read back the texture coordinates, stretch colours, seams, pan limits and
 * guides that result. The view mode, the active channel and the display flags are global, so the
 * fixture or the test itself has to put them back.
 */
#include "../viewport/ViewportGLTest.h"
#include "support/DocumentFixture.h"

#include "support/LogCapture.h"

#include <ChannelDisplay.h>
#include <Navigation.h>
#include <Colours.h>
#include <DisplayParams.h>
#include <RendererStorage.h>
#include <SceneLoading.h>
#include <UVCamera.h>
#include <UVLoader.h>
#include <UVPasses.h>
#include <Signaling.h>
#include <UVUpdates.h>
#include <ViewSwitch.h>
#include <view/ViewmodeHandler.h>

#include <quilm3d/Material.h>
#include <quilm3d/Mesh.h>
#include <quilm3d/RenderMesh.h>
#include <quilm3d/Scene.h>

#include <QSignalSpy>

#include <cstring>
#include <map>
#include <utility>

namespace {

using docfixture::Object;

// The sides differ, so a mix-up of width and height would move the sampled pixels.
constexpr int uvWidth = 160, uvHeight = 100;
const glm::vec4 uvBackground{0.f, 0.f, 0.f, 1.f};

// Holds one scene at a time in sceneId. A test that loads several in turn unloads each one itself
// and sets the id back to nil, since load() overwrites it.
class UVDrawing : public ViewportGLTest {
protected:
    void TearDown() override
    {
        // The view mode and the active channel live outside the fixture and would carry over into
        // the next test.
        gl::viewmodeHandler.enable3DView(true);
        getRendererStorage().setActiveUVMap(0);
        if (!sceneId.is_nil())
            gl::unloadScene(sceneId);
        ViewportGLTest::TearDown();
    }

    // Loads the objects as the active scene, with UV view instances of channels 0 and 1 for each.
    quilm3d::Scene& load(const std::vector<Object>& objects)
    {
        sceneId = docfixture::makeDocument(objects);
        EXPECT_TRUE(gl::loadScene(sceneId, "/models/uv.fbx"));
        getRendererStorage().setActiveScene(sceneId);
        quilm3d::Scene& scene = *getRendererStorage().getActiveScene();
        // Channels 0 and 1 get an instance for each object even where the object has no data for
        // the channel, so the number of UV meshes is twice the number of objects.
        for (unsigned object = 0; object < objects.size(); ++object)
            for (unsigned channel : {0u, 1u})
                UVLoader::addUV(&scene, object, channel, {});
        return scene;
    }

    // The render mesh of every UV view instance of the scene (the active one when none is named), by
    // (object, channel).
    using UVMeshes = std::map<std::pair<std::uint32_t, std::uint32_t>, const quilm3d::RenderMesh*>;
    UVMeshes uvMeshes(const quilm3d::Scene* scene = nullptr)
    {
        UVMeshes meshes;
        // Type tag 4 picks the UV view instances. The addresses serve as identities: a rebuilt
        // instance has another mesh, an untouched one the same.
        for (const auto& instance : (scene ? scene : getRendererStorage().getActiveScene())->getOIs())
            if (instance->getTypeTag() == 4u)
                meshes[{*instance->getObjectIndexTag(), std::get<std::uint32_t>(*instance->getUserData("uvIndex"))}] =
                    instance->getRenderMesh();
        return meshes;
    }

    // Window pixel of a UV point through the camera (GL rows, bottom up).
    glm::ivec2 pixelOf(glm::vec2 uv) const
    {
        // The perspective divide gives -1 to 1 across the window, which is then mapped to 0 to 1
        // and to pixels. A point in the middle of the view lands on pixel (80, 50).
        const glm::vec4 clip = camera.getProjection() * camera.getLookAt() * glm::vec4(uv, 0.f, 1.f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return glm::ivec2((ndc * 0.5f + 0.5f) * glm::vec2(uvWidth, uvHeight));
    }

    // The brightest pixel around a UV point (one-pixel lines may fall on either neighbour).
    glm::u8vec4 around(glm::vec2 uv) const
    {
        // Looks at the 3 x 3 block around the point. A tie keeps the pixel found earlier, so the
        // centre wins unless a neighbour is strictly brighter.
        const glm::ivec2 centre = pixelOf(uv);
        glm::u8vec4 best = target.pixel(centre.x, centre.y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const glm::u8vec4 p = target.pixel(centre.x + dx, centre.y + dy);
                // The bytes are promoted to int before they are added, so a white pixel sums to
                // 765 without wrapping.
                if (p.r + p.g + p.b > best.r + best.g + best.b)
                    best = p;
            }
        return best;
    }

    // Renders one frame in a fixed order: the guides come first and the channel edges are blended
    // over them.
    void draw()
    {
        target.bind();
        target.clear(uvBackground);
        gl().glEnable(GL_BLEND);
        // Alpha has factors of its own, so drawing over the opaque background keeps it opaque: an
        // edge with alpha 0.25 gives 0.25 + 0.75 = 1.
        gl().glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl::renderUVGuides(camera);
        gl::renderUV(camera, false);
        gl().glDisable(GL_BLEND);
    }

    uuids::uuid sceneId;
    // A camera of the test's own, apart from the active UV camera that loading and channel
    // switches affect.
    UVCamera camera;
    gltest::TestTarget target{uvWidth, uvHeight};
};

// Gives the object a single channel 0 with its UVs scaled about the origin: a factor of 0.5 makes
// the unit square cover (0, 0) to (0.5, 0.5).
Object quadWithChannel(const std::string& name, float uvScale)
{
    Object object = docfixture::quad(name);
    docfixture::Channel channel = docfixture::cornerChannel(object, 0);
    for (float& value : channel.uvs)
        value *= uvScale;
    object.channels = {channel};
    return object;
}

TEST_F(UVDrawing, TwoRequestsBeforeAFrameBothRebuild)
{
    Object a = docfixture::quad("A"), b = docfixture::quad("B", 2.f), c = docfixture::quad("C", 4.f);
    for (Object* object : {&a, &b, &c})
        object->channels = {docfixture::cornerChannel(*object, 0), docfixture::cornerChannel(*object, 1)};
    load({a, b, c});
    // Three objects with two channels each make six meshes, all of which are remembered by
    // address.
    const auto before = uvMeshes();
    ASSERT_EQ(before.size(), 6u);

    // Both requests are made before the update runs, so the second must add to the first and not
    // replace it. The meshes of object 1, which neither names, have to stay.
    gl::requestUVUpdate(sceneId, {0}, {1}); // say an undo of object 0's channel 1
    gl::requestUVUpdate(sceneId, {2}, {0}); // then a pack of object 2's channel 0
    gl::updateUVs();
    const auto after = uvMeshes();
    EXPECT_NE(after.at({0, 1}), before.at({0, 1})) << "first request";
    EXPECT_NE(after.at({2, 0}), before.at({2, 0})) << "second request";
    EXPECT_EQ(after.at({1, 0}), before.at({1, 0}));
    EXPECT_EQ(after.at({1, 1}), before.at({1, 1}));

    gl::updateUVs(); // nothing pending any more
    // The first call used up the requests; if it had not, this one would have rebuilt meshes again
    // and changed their addresses.
    EXPECT_EQ(uvMeshes(), after);
}

// A pack or an undo of a scene that is not on display rebuilds that scene's UV view, not the shown one's.
TEST_F(UVDrawing, RequestsRebuildTheSceneTheyNameWhicheverIsShown)
{
    Object a = docfixture::quad("A"), b = docfixture::quad("B", 2.f);
    for (Object* object : {&a, &b})
        object->channels = {docfixture::cornerChannel(*object, 0), docfixture::cornerChannel(*object, 1)};
    quilm3d::Scene& shown = load({a, b});
    // A second scene with the same objects, so a request applied to the wrong scene would find
    // matching indices there and go through unnoticed but for the mesh addresses.
    const uuids::uuid hiddenId = docfixture::makeDocument({a, b});
    ASSERT_TRUE(gl::loadScene(hiddenId, "/models/uv.fbx"));
    quilm3d::Scene* hidden = getRendererStorage().findScene(hiddenId);
    ASSERT_NE(hidden, nullptr);
    for (unsigned object = 0; object < 2; ++object)
        for (unsigned channel : {0u, 1u})
            UVLoader::addUV(hidden, object, channel, {});
    // The second load must leave the first scene active, or the roles of shown and hidden would be
    // swapped.
    ASSERT_EQ(getRendererStorage().getActiveSceneId(), sceneId);
    const auto shownBefore = uvMeshes(&shown);
    const auto hiddenBefore = uvMeshes(hidden);

    gl::requestUVUpdate(hiddenId, {0}, {1});       // a pack of the hidden scene's object 0 ends
    gl::requestUVUpdate(sceneId, {1}, {0});        // and an edit of the shown scene, before one frame
    // An id that no scene has stands between two valid requests and the update, and must neither
    // stop it nor hit another scene.
    gl::requestUVUpdate(uuids::uuid_system_generator{}(), {0}, {0}); // a scene closed meanwhile is skipped
    gl::updateUVs();
    const auto shownAfter = uvMeshes(&shown);
    const auto hiddenAfter = uvMeshes(hidden);
    EXPECT_NE(hiddenAfter.at({0, 1}), hiddenBefore.at({0, 1})) << "the hidden scene's packed channel";
    EXPECT_NE(shownAfter.at({1, 0}), shownBefore.at({1, 0})) << "the shown scene's edited channel";
    // The three pairs that were not requested have to keep their meshes; the fourth was checked
    // above.
    for (const auto& pair : {std::pair{0u, 0u}, {1u, 0u}, {1u, 1u}})
        EXPECT_EQ(hiddenAfter.at(pair), hiddenBefore.at(pair)) << pair.first << "/" << pair.second;
    for (const auto& pair : {std::pair{0u, 0u}, {0u, 1u}, {1u, 1u}})
        EXPECT_EQ(shownAfter.at(pair), shownBefore.at(pair)) << pair.first << "/" << pair.second;
    // TearDown knows just the scene in sceneId, so this one is unloaded here.
    gl::unloadScene(hiddenId);
}

TEST_F(UVDrawing, ChannelEdgesOverTheGuides)
{
    gl::setUVLineColor({1.f, 1.f, 1.f, 1.f});
    gl::setUVGuideColor({1.f, 1.f, 0.f, 1.f});
    gl::viewmodeHandler.enableUVView(true);
    // The viewport equals the size of the target, because pixelOf() turns camera coordinates into
    // pixels of that target.
    camera.setViewport(glm::ivec4(0, 0, uvWidth, uvHeight));
    // A covers (0, 0) - (0.8, 0.8) in UV, B (0, 0) - (0.5, 0.5); only B is selected. The guides of the
    // one tile run along u and v = 0 and 1.
    load({quadWithChannel("A", 0.8f), quadWithChannel("B", 0.5f)});
    // Index 1 is B, in the order of loading. Selection decides the strength of the edges: full for
    // B, a quarter for A.
    docfixture::record(sceneId, 1).selected = true;

    draw();
    // At v = 0.9 the guide is clear of both quads, whose edges along u = 0 end at 0.8 and 0.5 and
    // would be drawn over it.
    EXPECT_PIXEL_NEAR("guide at u = 0", around({0.f, 0.9f}), glm::u8vec4(255, 255, 0, 255), 2);
    EXPECT_PIXEL_NEAR("guide at u = 1", around({1.f, 0.75f}), glm::u8vec4(255, 255, 0, 255), 2);
    EXPECT_PIXEL_NEAR("selected edge", around({0.5f, 0.25f}), glm::u8vec4(255, 255, 255, 255), 2);
    // On the top edge of A, beyond the reach of B. White blended at a quarter over black gives 255
    // / 4, rounded to 64.
    EXPECT_PIXEL_NEAR("unselected edge at a quarter", around({0.65f, 0.8f}), glm::u8vec4(64, 64, 64, 255), 3);
    // The point lies on the diagonal of A, so an edge between two triangles of the quad would show
    // here. The view must draw the outline and nothing inside.
    EXPECT_PIXEL_NEAR("inside", target.pixel(pixelOf({0.65f, 0.65f}).x, pixelOf({0.65f, 0.65f}).y),
                      glm::u8vec4(0, 0, 0, 255), 1);

    // The scene and the selection stay the same; with channel 1 active, the edge of B found above
    // must be gone.
    getRendererStorage().setActiveUVMap(1); // no data in channel 1
    draw();
    EXPECT_PIXEL_NEAR("empty channel", around({0.5f, 0.25f}), glm::u8vec4(0, 0, 0, 255), 1);
}

// A freshly generated id, which no loaded scene has.
uuids::uuid unknownScene()
{
    return uuids::uuid_system_generator{}();
}

// Gives the raw bytes of a stream as floats. The stream has to exist and hold floats; the bytes
// are copied, which avoids reading them through a pointer of another type.
std::vector<float> floats(const quilm3d::ObjectInstance& instance, quilm3d::DataStream stream)
{
    const auto& bytes = instance.getRenderMesh()->getGeoMesh()->getDataBuffer(stream);
    std::vector<float> values(bytes.size() / sizeof(float));
    std::memcpy(values.data(), bytes.data(), bytes.size());
    return values;
}

// Type tag 1 picks the instances of the objects themselves, as opposed to seams with tag 3 and UV
// views with tag 4. Without a match the result is null, and callers that dereference it rely on
// the object being loaded.
std::shared_ptr<quilm3d::ObjectInstance> objectInstance(const quilm3d::Scene& scene, std::uint32_t index)
{
    for (const auto& instance : scene.getOIs())
        if (instance->getTypeTag() == 1u && instance->getObjectIndexTag() == index)
            return instance;
    return nullptr;
}

TEST_F(UVDrawing, ChannelIndicesThatDoNotFitTheCornersGiveZeroTexcoords)
{
    Object plain = docfixture::quad("Q");
    docfixture::Channel good = docfixture::cornerChannel(plain, 1);
    // Each copy breaks one rule of a valid channel: as many indices as the quad has corners, which
    // is four, and no index past the UVs.
    docfixture::Channel shorter = good, longer = good, pastUVs = good;
    shorter.indices.pop_back();
    longer.indices.push_back(0);
    pastUVs.indices[2] = 9;
    const std::vector<std::pair<const char*, docfixture::Channel>> cases{
        {"short index list", shorter}, {"long index list", longer}, {"index past the UVs", pastUVs}};
    for (const auto& [name, channel] : cases) {
        Object object = plain;
        object.channels = {channel};
        quilm3d::Scene& scene = load({object});
        // Capturing starts after loading, so the message has to come from the switch of the
        // channel.
        LogCapture log;
        gl::setActiveUVMap(1);
        // Eight floats are two for each of the four corners: the mesh keeps a full texture
        // coordinate stream, just with zeros in it.
        EXPECT_EQ(floats(*objectInstance(scene, 0), quilm3d::DataStream::Texcoord0), std::vector<float>(8, 0.f))
            << name;
        EXPECT_TRUE(log.contains("shown without UVs")) << name;
        gl::unloadScene(sceneId);
        // Nil tells TearDown that this scene is already unloaded.
        sceneId = {};
    }

    Object fitting = plain;
    fitting.channels = {good};
    // The control case: the same channel undamaged gives its corner UVs in order, so the zeros
    // above come from the damage.
    quilm3d::Scene& scene = load({fitting});
    gl::setActiveUVMap(1);
    EXPECT_EQ(floats(*objectInstance(scene, 0), quilm3d::DataStream::Texcoord0),
              (std::vector<float>{0.f, 0.f, 1.f, 0.f, 1.f, 1.f, 0.f, 1.f}));
    // Numbers past the last channel are clamped to 7.
    gl::setActiveUVMap(12);
    EXPECT_EQ(getRendererStorage().getActiveUVMap(), 7u);
}

TEST_F(UVDrawing, SeamsAndStretchAreComputedOnlyWhileShown)
{
    // A quad mapped as it lies (no stretch) and one whose UVs are sheared and squashed.
    Object even = quadWithChannel("Even", 1.f);
    Object sheared = docfixture::quad("Sheared", 2.f);
    docfixture::Channel channel;
    channel.number = 0;
    // Three floats for each UV. The corners go to (0, 0), (1, 0), (3, 0.2) and (2, 0.2): the upper
    // edge is shifted by 2 and the height shrinks to a fifth.
    channel.uvs = {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 3.f, 0.2f, 0.f, 2.f, 0.2f, 0.f};
    channel.indices = {0, 1, 2, 3};
    sheared.channels = {channel};
    quilm3d::Scene& scene = load({even, sheared});
    gl::getDisplayParams().flags = 24;

    gl::setActiveUVMap(0);
    EXPECT_FALSE(scene.findOiByName(objectInstance(scene, 0)->getName() + "_seam")) << "seams hidden";
    // The check for the buffer comes first, so the stream is read only where it exists. Either no
    // colour stream or an empty one passes.
    EXPECT_FALSE(objectInstance(scene, 0)->getRenderMesh()->getGeoMesh()->hasDataBuffer(quilm3d::DataStream::Color) &&
                 floats(*objectInstance(scene, 0), quilm3d::DataStream::Color) != std::vector<float>{})
        << "no stretch colours while the stretch look is off";

    gl::enableSeamsRendering(true);
    gl::switchStretchColorShader();
    // The two switches set what is shown; this call then computes the overlays for the active
    // channel, so it has to come after both.
    gl::updateChannelOverlays();
    const auto seam = scene.findOiByName(objectInstance(scene, 0)->getName() + "_seam");
    ASSERT_TRUE(seam);
    EXPECT_EQ(seam->getTypeTag(), 3u);
    EXPECT_EQ(seam->getMaterial()->getShaderParams().at("lineWidth"), quilm3d::ShaderParam(5.5f));

    const auto evenColours = floats(*objectInstance(scene, 0), quilm3d::DataStream::Color);
    const auto shearedColours = floats(*objectInstance(scene, 1), quilm3d::DataStream::Color);
    // Four vertices with four colour components each.
    ASSERT_EQ(evenColours.size(), 16u);
    ASSERT_EQ(shearedColours.size(), 16u);
    // Compares red, green and blue of the first vertex. The sheared quad gets a wider tolerance,
    // as it has to come near the colour of the strongest stretch without having to reach it.
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(evenColours[c], gl::minStretchColor[c], 0.02f) << "undistorted, channel " << c;
        EXPECT_NEAR(shearedColours[c], gl::maxStretchColor[c], 0.25f) << "sheared, channel " << c;
    }
    // The display flags are shared by all tests, so the value set at the start is put back.
    gl::getDisplayParams().flags = 24;
}

TEST_F(UVDrawing, AFailedSeamInstanceIsNeitherLinkedNorAdded)
{
    quilm3d::Scene& scene = load({quadWithChannel("Q", 1.f)});
    // It carries the type and index of an object instance but has no render mesh, so there is
    // nothing to derive a seam from.
    auto bare = std::make_shared<quilm3d::ObjectInstance>();
    bare->setName("bare");
    bare->setUserData("type", 1u);
    bare->setUserData("objectIndex", 0u);
    LogCapture log;
    const auto seam = gl::createSeamOi(bare, scene);
    EXPECT_TRUE(log.contains("createSeamOi for oi bare failed. Source lacks required data."));
    // The result is an instance and not null, but one without a mesh, and the source must not
    // refer to it.
    EXPECT_EQ(seam->getRenderMesh(), nullptr);
    EXPECT_FALSE(bare->getUserData("seam"));
}

TEST_F(UVDrawing, PanLimitsAndGuidesFollowTheLargestTileExtent)
{
    struct Case {
        const char* name;
        std::vector<glm::vec2> extents; // used tile extent of channel 0, per object
        glm::vec2 limits;               // the camera keeps at least half a tile
        glm::vec3 guideCorner;          // where the last vertical guide ends
    };
    // Limits take the largest extent on each axis over all objects, and 0.5 where that is smaller.
    // Guides run up to the next whole tile: an extent of 2.5 gives a limit of 2.5 and a last
    // vertical guide at u = 3.
    const std::vector<Case> cases{
        {"no extent", {{0.f, 0.f}}, {0.5f, 0.5f}, {0.f, 0.f, 0.f}},
        {"one and two and a half tiles", {{1.f, 1.f}, {2.5f, 1.f}}, {2.5f, 1.f}, {3.f, 1.f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Object> objects;
        for (std::size_t i = 0; i < c.extents.size(); ++i)
            objects.push_back(quadWithChannel(std::string(1, static_cast<char>('A' + i)), 1.f));
        quilm3d::Scene& scene = load(objects);
        for (std::size_t i = 0; i < c.extents.size(); ++i) {
            // The extents are written straight into the document record, and the channel switch
            // below picks them up. They must therefore be in place before it.
            UVChannelStorage& channel = docfixture::record(sceneId, static_cast<unsigned>(i)).uvChannels[0];
            channel.tileU = c.extents[i].x;
            channel.tileV = c.extents[i].y;
        }
        gl::setActiveUVMap(0);
        EXPECT_EQ(gl::getActiveUVCamera().getPanLimits(), c.limits);
        const auto& guide = *scene.findOiByName("uvGuide")->getRenderMesh()->getGeoMesh();
        const auto& bytes = guide.getDataBuffer(quilm3d::DataStream::Position);
        // Guides stand at each whole number from 0 to the corner, both ends included. For the
        // corner (3, 1) that is 4 vertical and 2 horizontal lines: 6 lines, 12 points, 144 bytes.
        const std::size_t lines = static_cast<std::size_t>(c.guideCorner.x + 1 + c.guideCorner.y + 1);
        ASSERT_EQ(bytes.size(), lines * 2 * sizeof(glm::vec3));
        glm::vec3 lastVerticalEnd;
        std::memcpy(&lastVerticalEnd, bytes.data() + (2 * static_cast<std::size_t>(c.guideCorner.x) + 1) * sizeof(glm::vec3),
                    sizeof(glm::vec3));
        EXPECT_EQ(lastVerticalEnd, c.guideCorner);
        gl::unloadScene(sceneId);
        sceneId = {};
    }
}

TEST_F(UVDrawing, ViewSwitchesAndUVInstancesOfHeldScenesOnly)
{
    QSignalSpy changed(&signaling, &Signaling::viewModeChanged);
    // Mode 1 is the UV view and mode 0 the 3D view. This switch changes the mode without a signal,
    // while toggleViewMode() sends one whose argument is true when the 3D view becomes active.
    gl::toggleViewModeToUV(true);
    EXPECT_EQ(gl::getActiveViewMode(), 1u);
    EXPECT_EQ(changed.count(), 0) << "the direct switches emit nothing";
    gl::toggleViewMode();
    // Asserted, because takeFirst() needs an entry. It also empties the spy, so the next count
    // starts from zero again.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.takeFirst().at(0).toBool()) << "3D view active again";
    gl::toggleViewMode();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_FALSE(changed.takeFirst().at(0).toBool());
    gl::toggleViewModeTo3D(true);
    EXPECT_EQ(gl::getActiveViewMode(), 0u);

    quilm3d::Scene& scene = load({quadWithChannel("Q", 1.f)});
    const std::size_t before = scene.getOIs().size();
    // load() has already added channels 0 and 1, so channel 2 adds exactly one new instance, even
    // though the object has no data for it.
    gl::loadUV(sceneId, 0, 2);
    EXPECT_EQ(scene.getOIs().size(), before + 1);
    // With an id that no scene has, nothing may be added, not even to the active scene.
    gl::loadUV(unknownScene(), 0, 2);
    EXPECT_EQ(scene.getOIs().size(), before + 1);
}

} // namespace
