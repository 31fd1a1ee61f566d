// Options to engine configuration, its normalisation and the callback adapters.

#include "EngineConfiguration.h"
#include "EngineErrors.h"
#include "TestMeshes.h"
#include "Unwrapper/PackParams.h"
#include "Unwrapper/Unwrapper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

using namespace StrandelUnwrapper;

namespace {

TEST(EngineConfiguration, DefaultsHaveNoTargetDensity)
{
    UnwrapperConfig config;
    // A value other than the default proves that InitUnwrapperConfig resets the field and does not
    // merely leave it as constructed.
    config.density = 7.0;
    InitUnwrapperConfig(config);
    EXPECT_EQ(config.mode, 0u);
    EXPECT_EQ(config.width, 1024u);
    EXPECT_EQ(config.padding, 2.0);
    EXPECT_EQ(config.density, 0.0);
    EXPECT_TRUE(config.noDensity);
    EXPECT_TRUE(config.fitToSquare);
    EXPECT_EQ(config.packMode, 1u);
}

TEST(EngineConfiguration, RotationAndPackModeTables)
{
    struct Case {
        uint8_t rotation;
        bool fullRotation;
        double step;
        uint32_t steps;
    };
    // The steps count the turned positions besides the unturned one: 360 / step - 1 for a full
    // rotation, 180 / step - 1 otherwise. With a step of 45 degrees this gives 7 and 3.
    for (const Case& c : std::vector<Case>{{0, false, 180.0, 0}, {0, true, 180.0, 1}, {1, false, 90.0, 1},
                                           {1, true, 90.0, 3}, {2, false, 45.0, 3}, {2, true, 45.0, 7},
                                           {3, false, 22.5, 7}, {3, true, 22.5, 15}}) {
        StrandelLib::StrandelLibOptions options = uvtest::DefaultOptions();
        options.rotation = c.rotation;
        options.fullRotation = c.fullRotation;
        StrandelLib::UnwrapperInterface engine;
        engine.SetConfig(options);
        EXPECT_EQ(engine.Config().rotationStep, c.step);
        EXPECT_EQ(engine.Config().rotationSteps, c.steps);
    }
    StrandelLib::StrandelLibOptions options = uvtest::DefaultOptions();
    StrandelLib::UnwrapperInterface engine;
    // The engine's pack modes are one higher than the caller's: 0 becomes 1 and 1 becomes 2.
    options.packMode = 0;
    engine.SetConfig(options);
    EXPECT_EQ(engine.Config().packMode, 1u);
    options.packMode = 1;
    engine.SetConfig(options);
    EXPECT_EQ(engine.Config().packMode, 2u);
    EXPECT_EQ(engine.Config().mode, 2u);
    EXPECT_TRUE(engine.Config().keepSeams);
    EXPECT_TRUE(engine.Config().lockedFlag);
    EXPECT_EQ(engine.Config().stretch, 0.0);
}

TEST(EngineConfiguration, TilesDensityAndNormalize)
{
    StrandelLib::StrandelLibOptions options = uvtest::DefaultOptions();
    StrandelLib::UnwrapperInterface engine;
    // More than one tile in a single direction is enough to turn tiling on. The same engine is
    // configured again below, which shows that the flag is worked out anew and not kept from the
    // earlier call.
    options.tilesY = 2;
    engine.SetConfig(options);
    EXPECT_EQ(engine.Config().useTiles, 1u);
    options.tilesY = 1;
    engine.SetConfig(options);
    EXPECT_EQ(engine.Config().useTiles, 0u);

    options.density = 0.0;
    options.rescale = false;
    engine.SetConfig(options);
    // Normalize works on a copy, so the engine's own configuration stays as SetConfig left it.
    UnwrapperConfig config = engine.Config();
    config.Normalize();
    EXPECT_TRUE(config.noDensity);
    EXPECT_FALSE(config.rescale);

    // The options still say rescale = false here; the target density alone makes Normalize turn
    // rescaling on.
    options.density = 50.0;
    engine.SetConfig(options);
    config = engine.Config();
    EXPECT_FALSE(config.noDensity);
    config.Normalize();
    EXPECT_TRUE(config.rescale);

    // Rescale is still true from the step before, so Normalize has to clear it here. With tiling
    // off, it also brings the three tiles back to one.
    config.mode = 1;
    config.density = 0.0;
    config.useTiles = 0;
    config.tilesX = 3;
    config.Normalize();
    EXPECT_FALSE(config.rescale);
    EXPECT_EQ(config.tilesX, 1);
}

// Written by Status, not by Progress. It starts at 0 so that the -1 expected later must come from
// a call. These are globals because the callbacks are plain functions and receive no pointer to
// test state.
int32_t lastProgressObject = 0;
double lastFraction = -1.0;
int32_t progressAnswer = 0;
std::vector<std::pair<int32_t, std::string>> statusSeen;
int32_t Progress(double fraction) { lastFraction = fraction; return progressAnswer; }
void Status(int32_t type, int32_t objectIndex, const char* text)
{
    lastProgressObject = objectIndex;
    statusSeen.push_back({type, text});
}

TEST(EngineConfiguration, AdaptersWrapTheCallersCallbacks)
{
    StrandelLib::StrandelLibOptions options = uvtest::DefaultOptions();
    StrandelLib::UnwrapperInterface engine;
    engine.SetConfig(options);
    EXPECT_FALSE(engine.Config().ReportProgress(0.5f)) << "no callback never cancels";
    // Without a callback the report must simply be dropped. The count of one further down confirms
    // that this text was not recorded.
    engine.Config().ReportStatus(1, "ignored");

    options.progressCallback = Progress;
    options.statusCallback = Status;
    engine.SetConfig(options);
    // The adapters have to keep working in a copy of the configuration, not just in the engine's
    // own.
    const UnwrapperConfig copy = engine.Config();
    for (const auto& [answer, cancels] : std::vector<std::pair<int32_t, bool>>{{0, false}, {1, true}, {2, false}}) {
        progressAnswer = answer;
        EXPECT_EQ(copy.ReportProgress(0.25f), cancels);
        // 0.25 is exact as float and as double, so the widened value can be compared for equality.
        EXPECT_EQ(lastFraction, 0.25);
    }
    copy.ReportStatus(3, "hello");
    ASSERT_EQ(statusSeen.size(), 1u);
    EXPECT_EQ(statusSeen[0], (std::pair<int32_t, std::string>{3, "hello"}));
    // A report that belongs to no particular object carries the index -1.
    EXPECT_EQ(lastProgressObject, -1);
}

TEST(EngineConfiguration, PackParamsFollowTheConfiguration)
{
    StrandelLib::StrandelLibOptions options = uvtest::DefaultOptions();
    options.width = 2048;
    options.height = 1024;
    options.padding = 8.0;
    options.rotation = 2;
    StrandelLib::UnwrapperInterface engine;
    engine.SetConfig(options);
    const PackParams params = MakePackParams(engine.Config());
    // Aspect is width over height, 2048 / 1024. The padding is a fraction of the width, and
    // rotation 2 means steps of 45 degrees, handed on in radians.
    EXPECT_EQ(params.aspect, 2.0);
    EXPECT_EQ(params.paddingFraction, 8.0 / 2048.0);
    EXPECT_DOUBLE_EQ(params.rotationAngle, std::numbers::pi / 4);
    EXPECT_TRUE(params.efficient);
}

TEST(EngineConfiguration, ObjectAdjustmentsStayWithTheObject)
{
    UnwrapperConfig run;
    run.lockedFlag = true;
    // One locked triangle keeps the run's locked flag and turns the fitting to the square off.
    const UnwrapperConfig locked = AdjustConfigForObject(run, {0, 1, 2});
    EXPECT_TRUE(locked.lockedFlag);
    EXPECT_FALSE(locked.fitToSquare);
    const UnwrapperConfig free = AdjustConfigForObject(run, {});
    EXPECT_FALSE(free.lockedFlag);
    EXPECT_TRUE(free.fitToSquare);
    // The adjustments are made in a returned copy; the run's configuration must not change,
    // because the next object starts from it.
    EXPECT_TRUE(run.lockedFlag);
    EXPECT_TRUE(run.fitToSquare);
    run.density = 10.0;
    // A target density turns the fitting off even for an object with nothing locked.
    EXPECT_FALSE(AdjustConfigForObject(run, {}).fitToSquare);
}

TEST(EngineErrors, TextsReachTheCallerUnchanged)
{
    try {
        // The source name and the number travel in the exception but do not enter the text shown
        // to the caller.
        ThrowUnwrapperException("UV map has area of zero. Unable to repack.", "Unwrapper/Rescaler", 12);
        FAIL();
    } catch (const Exception& failure) {
        EXPECT_EQ(FormatObjectError(failure), "UV map has area of zero. Unable to repack.");
        EXPECT_STREQ(failure.sourceFile, "Unwrapper/Rescaler");
    }
    EXPECT_STREQ(CancelPackException().what(), "Packing canceled");

    char* text = nullptr;
    CopyErrorText("first", &text);
    char* held = text;
    // The first error wins: an occupied pointer is neither replaced nor overwritten.
    CopyErrorText("second", &text);
    EXPECT_EQ(text, held);
    EXPECT_STREQ(text, "first");
    // The text is released with free, so the engine must allocate it with the C allocator.
    std::free(text);
    CopyErrorText("nowhere", nullptr);

    SetLastErrorText("%s %d", "code", 42);
    EXPECT_EQ(LastErrorText(), "code 42");
    // A text that is too long is cut to 8191 characters instead of failing.
    SetLastErrorText("%s", std::string(10000, 'x').c_str());
    EXPECT_EQ(LastErrorText().size(), 8191u);
}

} // namespace
