/*
 * Drives the looks manager through its menu actions with a GL context present and checks the
 * resulting flags, image path and list of active looks. The flags hold one shading style plus two
 * overlay bits: 1 for the wireframe and 2 for the seams. The manager and display parameters are
 * global and outlive a test, so the fixture resets flags and rotation, and each test chooses its
 * own look first.
 */
#include "../viewport/ViewportGLTest.h"

#include <DisplayParams.h>
#include <LooksManager.h>
#include <MatcapTexture.h>

namespace {

const std::string normalsPath = "qrc:/Tarvolo/assets/matcaps/03_Normals.png";

class Looks : public ViewportGLTest {
protected:
    void SetUp() override
    {
        ViewportGLTest::SetUp();
        if (HasFatalFailure())
            return;
        gl::getDisplayParams().flags = 24;
        LooksManager::get().setRotation(0.f);
    }
    LooksManager& looks = LooksManager::get();
};

TEST_F(Looks, MatcapLookWithOverlays)
{
    looks.userAction(7);
    EXPECT_EQ(gl::getActiveMatcapPath(), normalsPath);
    ASSERT_TRUE(gl::getActiveMatcap().renderTexture);
    looks.userAction(1);
    EXPECT_EQ(looks.getActiveLooks(), (std::vector<unsigned>{7, 1}));
    looks.userAction(2);
    // The shading look comes first, followed by the overlays in a fixed order, not in the order of
    // switching on. The flags are 24 + 2 + 1 = 27.
    EXPECT_EQ(looks.getActiveLooks(), (std::vector<unsigned>{7, 2, 1}));
    EXPECT_EQ(gl::getDisplayParams().flags, 27u);

    // A shading look keeps both overlays; toggling twice returns to where it was.
    looks.userAction(1);
    looks.userAction(1);
    looks.userAction(3);
    // The style 24 is replaced by 32 while the overlay bits stay: 32 + 2 + 1 = 35.
    EXPECT_EQ(gl::getDisplayParams().flags, 35u);
    EXPECT_EQ(looks.getActiveLooks(), (std::vector<unsigned>{3, 2, 1}));
}

TEST_F(Looks, CheckerAfterStretchShowsTheCheckerImage)
{
    looks.userAction(2);
    looks.userAction(4);
    // Stretch is 64, plus 2 for the seams. The checker look then swaps 64 for 32, giving 34.
    EXPECT_EQ(gl::getDisplayParams().flags, 66u);
    looks.userAction(3);
    EXPECT_EQ(gl::getDisplayParams().flags, 34u);
    EXPECT_EQ(gl::getActiveMatcapPath(), "looks/CheckerMap.png");
    ASSERT_TRUE(gl::getActiveMatcap().texture);
    EXPECT_TRUE(gl::getActiveMatcap().texture->isLoaded());
}

struct SavedLook {
    std::string path;
    gl::RenderStyle style;
};

SavedLook thumbnailRoundTrip(LooksManager& looks)
{
    // Copies path and flags before the default look overwrites them. These two values are all that
    // switchToLook gets to restore the look.
    const SavedLook saved{gl::getActiveMatcapPath(), gl::getDisplayParams().flags};
    looks.switchToDefault();
    EXPECT_EQ(gl::getActiveMatcapPath(), "qrc:/Tarvolo/assets/looks/DefaultQuennix.png");
    EXPECT_EQ(gl::getDisplayParams().flags, 24u) << "default look without overlays";
    looks.switchToLook(saved.path, saved.style);
    return saved;
}

TEST_F(Looks, ThumbnailRestoresTheUsersLook)
{
    looks.userAction(7);
    looks.userAction(1);
    looks.setRotation(0.7f);
    const SavedLook matcap = thumbnailRoundTrip(looks);
    EXPECT_EQ(gl::getActiveMatcapPath(), normalsPath);
    EXPECT_EQ(gl::getDisplayParams().flags, matcap.style);
    EXPECT_EQ(gl::getDisplayParams().flags, 25u);
    // The rotation is not part of the saved look, so it has to survive the round trip by itself.
    EXPECT_FLOAT_EQ(looks.getRotation(), 0.7f);
    EXPECT_EQ(looks.getActiveLooks(), (std::vector<unsigned>{7, 1}));

    looks.userAction(3);
    looks.userAction(2);
    thumbnailRoundTrip(looks);
    EXPECT_EQ(gl::getActiveMatcapPath(), "looks/CheckerMap.png");
    EXPECT_EQ(gl::getDisplayParams().flags, 35u);

    // Point cloud and stretch, with both overlays still on from the steps above.
    for (unsigned id : {0u, 4u}) {
        looks.userAction(id);
        const SavedLook saved = thumbnailRoundTrip(looks);
        EXPECT_EQ(gl::getDisplayParams().flags, saved.style) << "look " << id;
    }
}

} // namespace
