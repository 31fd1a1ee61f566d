/*
 * Checks the display flag word and the sorting of scene instances into render queues. A look and
 * its overlays share one word of bits, and the switch functions change the part they own and keep
 * the rest. Sorting reads the "type" user data of each instance, and an instance without a usable
 * one ends the process. The flag tests write to display parameters shared by the whole program.
 */
#include <DisplayParams.h>
#include <GeometryQueues.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct FlagCase {
    const char* name;
    std::uint32_t before;
    std::function<void()> change;
    std::uint32_t after;
};

TEST(DisplayFlags, LookSwitchesKeepOverlaysAndTogglesKeepTheLook)
{
    // Bits 1 and 2 are the wireframe and seam overlays; the higher bits hold the look. From 4 + 1
    // + 2 = 7, the checker switch drops 4, sets 32 and keeps 3, giving 35. Matcap sets two bits at
    // once, 8 + 16 = 24, and both must go when another look replaces it.
    const FlagCase cases[] = {
        {"point cloud to checker keeps both overlays", 4 + 1 + 2, gl::switchCheckerTextureShader, 32 + 1 + 2},
        {"matcap always with its occlusion bit", 64 + 2, gl::switchMatcapSSAOShader, 24 + 2},
        {"stretch replaces matcap and occlusion", 24 + 1, gl::switchStretchColorShader, 64 + 1},
        {"point cloud replaces checker", 32, gl::switchPointcloudShader, 4},
        {"seams off", 35, [] { gl::enableSeamsRendering(false); }, 33},
        {"wireframe on", 32, [] { gl::enableWireframeRendering(true); }, 33},
        {"wireframe on twice stays on", 33, [] { gl::enableWireframeRendering(true); }, 33},
        {"seams on keeps the look", 24, [] { gl::enableSeamsRendering(true); }, 26},
    };
    for (const FlagCase& c : cases) {
        // Every case sets its own starting flags, so none depends on what the case before it left
        // behind.
        gl::getDisplayParams().flags = c.before;
        c.change();
        EXPECT_EQ(gl::getDisplayParams().flags, c.after) << c.name;
    }
}

TEST(DisplayFlags, OnlyMatcapAndCheckerNeedTheOcclusionResult)
{
    // The added 3 stands for both overlays, which must not affect the answer.
    EXPECT_TRUE(gl::looksSampleAmbientOcclusion(24));
    EXPECT_TRUE(gl::looksSampleAmbientOcclusion(32 + 3));
    EXPECT_FALSE(gl::looksSampleAmbientOcclusion(64 + 3));
    EXPECT_FALSE(gl::looksSampleAmbientOcclusion(4 + 3));
}

// The stored alternative matters as well as the value: tags are written as unsigned numbers, such
// as 3u.
std::shared_ptr<quilm3d::ObjectInstance> tagged(const std::string& name, quilm3d::UserData type)
{
    auto instance = std::make_shared<quilm3d::ObjectInstance>();
    instance->setName(name);
    instance->setUserData("type", std::move(type));
    return instance;
}

std::vector<std::string> names(const gl::GeometryRenderQueues::Queue& queue)
{
    std::vector<std::string> result;
    // Queues hold weak references, so the caller has to keep the instances alive while reading the
    // names.
    for (const auto& entry : queue)
        result.push_back(entry.lock()->getName());
    return result;
}

TEST(GeometryQueues, SortsByTypeInInputOrder)
{
    // Types 2 and 3 have queues of their own, while 0, 1 and 4 all end up in the solid one. The
    // kinds are interleaved so that a lost input order would show.
    const std::vector<std::shared_ptr<quilm3d::ObjectInstance>> instances{
        tagged("seamA", 3u), tagged("meshA", 1u), tagged("wireA", 2u), tagged("group", 0u),
        tagged("meshB", 1u), tagged("seamB", 3u), tagged("uv", 4u)};
    const gl::GeometryRenderQueues queues = gl::updateRenderQueues(instances);
    EXPECT_EQ(names(queues.solid), (std::vector<std::string>{"meshA", "group", "meshB", "uv"}));
    EXPECT_EQ(names(queues.wireframe), (std::vector<std::string>{"wireA"}));
    EXPECT_EQ(names(queues.seams), (std::vector<std::string>{"seamA", "seamB"}));
}

TEST(GeometryQueues, PlainTagsFollowTheUserData)
{
    quilm3d::ObjectInstance instance;
    EXPECT_FALSE(instance.getTypeTag());
    instance.setUserData("type", 2u);
    // Each tag must follow its own key: spoiling "type" below leaves the object index alone until
    // that is unset too.
    instance.setUserData("objectIndex", 7u);
    EXPECT_EQ(instance.getTypeTag(), 2u);
    EXPECT_EQ(instance.getObjectIndexTag(), 7u);
    instance.setUserData("type", 1.5f); // another alternative is no valid tag
    EXPECT_FALSE(instance.getTypeTag());
    instance.unsetUserData("objectIndex");
    EXPECT_FALSE(instance.getObjectIndexTag());
    EXPECT_FALSE(instance.getUserData("objectIndex"));
}

TEST(GeometryQueuesDeathTest, AnInstanceWithoutATypeIsABrokenScene)
{
    const std::vector<std::shared_ptr<quilm3d::ObjectInstance>> untagged{std::make_shared<quilm3d::ObjectInstance>()};
    // The statement runs in a child process, so the abort does not end the test run. The empty
    // pattern accepts whatever is printed.
    EXPECT_DEATH(gl::updateRenderQueues(untagged), "");
    // The value 1 would be a valid type, but it is stored as a signed number and so does not
    // count.
    const std::vector<std::shared_ptr<quilm3d::ObjectInstance>> wrong{tagged("signed", std::int32_t{1})};
    EXPECT_DEATH(gl::updateRenderQueues(wrong), "");
}

} // namespace
