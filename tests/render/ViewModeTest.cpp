#include <view/FrameClock.h>
#include <view/ViewmodeHandler.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr std::uint64_t usec = 1'000'000;

// Runs frames every step microseconds for total microseconds; returns the clock's last tick time.
std::uint64_t runFrames(ViewmodeHandler& view, FrameClock& clock, std::uint64_t start, std::uint64_t step,
                        std::uint64_t total)
{
    std::uint64_t now = start;
    for (std::uint64_t t = 0; t < total; t += step) {
        now += step;
        view.update(clock.tick(now));
    }
    return now;
}

TEST(ViewFade, HalfWayAfterAnEighthOfASecondOfFramesAndStalledFramesDoNotAdvance)
{
    ViewmodeHandler view;
    FrameClock clock;
    EXPECT_FALSE(view.update(clock.tick(5 * usec))) << "the first frame's time is 0";

    EXPECT_EQ(view.toggleView(), 1u);
    std::uint64_t now = runFrames(view, clock, 5 * usec, usec / 80, usec / 8);
    EXPECT_NEAR(view.getBlendFactor(), 0.5f, 1e-4f);
    EXPECT_NEAR(view.get3DOpacity(), 0.55f, 1e-4f);
    EXPECT_NEAR(view.getUVOpacity(), 0.55f, 1e-4f);

    // A frame after a 0.2 s stall makes no progress (the fade still counts as under way); frames after
    // it go on from there.
    now += usec / 5;
    EXPECT_TRUE(view.update(clock.tick(now)));
    EXPECT_NEAR(view.getBlendFactor(), 0.5f, 1e-4f);
    EXPECT_NEAR(clock.lastRawSeconds(), 0.2f, 1e-6f) << "the unlimited time stays readable";
    // Exactly 0.1 s still counts.
    now += usec / 10;
    EXPECT_TRUE(view.update(clock.tick(now)));
    EXPECT_NEAR(view.getBlendFactor(), 0.9f, 1e-4f);

    runFrames(view, clock, now, usec / 60, usec);
    EXPECT_FLOAT_EQ(view.getBlendFactor(), 1.f);
    EXPECT_FALSE(view.is3DInForeground());
    EXPECT_FLOAT_EQ(view.getUVOpacity(), 1.f);
    EXPECT_FLOAT_EQ(view.get3DOpacity(), 0.1f);
    EXPECT_FALSE(view.update(0.016f)) << "a finished fade does not move";
}

// A renderer slower than ten frames a second (software rendering): the first long frame is taken for a
// stall, every following one counts as 0.1 s, so the fade still ends; a normal frame resets the rule.
TEST(ViewFade, FramesOfASlowRendererStillFinishTheFade)
{
    ViewmodeHandler view;
    FrameClock clock;
    clock.tick(5 * usec);
    view.toggleView();
    std::uint64_t now = 5 * usec + usec / 2;
    EXPECT_FLOAT_EQ(clock.tick(now), 0.f);
    for (int frame = 0; frame < 3; ++frame) {
        now += usec / 2;
        view.update(clock.tick(now));
    }
    EXPECT_NEAR(view.getBlendFactor(), 1.f, 1e-5f) << "three slow frames of 0.1 s each end the quarter-second fade";

    now += usec / 50;
    EXPECT_NEAR(clock.tick(now), 0.02f, 1e-6f);
    now += usec / 2;
    EXPECT_FLOAT_EQ(clock.tick(now), 0.f) << "a stall after a normal frame";
}

TEST(ViewFade, ClockGoingBackwardsGivesNoTime)
{
    FrameClock clock;
    clock.tick(10 * usec);
    EXPECT_FLOAT_EQ(clock.tick(9 * usec), 0.f);
    EXPECT_NEAR(clock.tick(9 * usec + usec / 20), 0.05f, 1e-6f);
}

TEST(ViewFade, ToggleDuringAFadeReversesFromWhereItStands)
{
    ViewmodeHandler view;
    view.toggleView();
    view.update(0.1f); // 0.4 of the way
    EXPECT_EQ(view.toggleView(), 0u);
    EXPECT_TRUE(view.is3DActive());
    EXPECT_NEAR(view.getBlendFactor(), 0.4f, 1e-6f);
    EXPECT_TRUE(view.update(0.05f));
    EXPECT_NEAR(view.getBlendFactor(), 0.2f, 1e-6f);
    EXPECT_TRUE(view.update(1.f));
    EXPECT_FLOAT_EQ(view.getBlendFactor(), 0.f) << "the fade stops at its target";
}

TEST(ViewFade, ImmediateSwitchesSkipTheFade)
{
    ViewmodeHandler view;
    view.enableUVView(true);
    EXPECT_FALSE(view.update(0.016f));
    EXPECT_EQ(view.getActiveViewMode(), 1u);
    EXPECT_FALSE(view.is3DInForeground());

    view.enable3DView(false);
    view.update(0.0025f); // 0.99
    EXPECT_TRUE(view.is3DInForeground());
    EXPECT_TRUE(view.is3DActive());

    view.enable3DView(true);
    EXPECT_FLOAT_EQ(view.getBlendFactor(), 0.f);
    EXPECT_FLOAT_EQ(view.get3DOpacity(), 1.f);
    EXPECT_FLOAT_EQ(view.getUVOpacity(), 0.1f);
}

TEST(ViewFade, BrokenTimeStepsNeverLeaveTheRange)
{
    ViewmodeHandler view;
    view.toggleView();
    for (float dt : {-1.f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_FALSE(view.update(dt)) << dt;
    EXPECT_FLOAT_EQ(view.getBlendFactor(), 0.f);
}

} // namespace
