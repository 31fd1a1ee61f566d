// Progress frames from the real executable while a request large enough to take a few seconds packs.
#include "ChildProcess.h"
#include "CmdTestMessages.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

struct Form {
    const char* name;
    std::vector<std::string> arguments;
    uint32_t freeUnwrapMode;  // the value that lets every chart move
    std::string (*write)(const CmdOptions&, const std::vector<CmdGeometry>&, cmdtest::Version);
    cmdtest::Reply (*parse)(const std::string&);
};

class Progress : public testing::TestWithParam<Form> {};

INSTANTIATE_TEST_SUITE_P(Forms, Progress,
                         testing::Values(Form{"binary", {"connect"}, 0, cmdtest::binaryRequest, cmdtest::parseBinaryReply},
                                         Form{"json", {"connect", "json"}, 1, cmdtest::jsonRequest, cmdtest::parseJsonReply}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(Progress, AtMostOneFramePerSecondThenTheResult)
{
    const Form& form = GetParam();
    std::vector<CmdGeometry> objects = {cmdtest::blockChartGrid(1, "Large", 384, 384, 16),
                                        cmdtest::blockChartGrid(2, "Small", 64, 64, 8)};
    for (CmdGeometry& object : objects)
        object.options.unwrapMode = form.freeUnwrapMode;
    const cmdtest::ChildRun run = cmdtest::runChild(
        QUENNIX_EXECUTABLE, form.arguments, cmdtest::frame(form.write(CmdOptions{}, objects, cmdtest::currentVersion)));
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_FALSE(run.frames.empty());

    const cmdtest::Reply result = form.parse(run.frames.back().body);
    ASSERT_EQ(result.type, 0u) << result.message;
    ASSERT_EQ(result.objects.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(result.objects[i].uvIndices.size(), objects[i].geoIndices.size());

    const size_t progressFrames = run.frames.size() - 1;
    double previous = 0.0;
    for (size_t i = 0; i < progressFrames; ++i) {
        const cmdtest::Reply progress = form.parse(run.frames[i].body);
        ASSERT_EQ(progress.type, 1u);
        EXPECT_GE(progress.progress, 0.0);
        EXPECT_LE(progress.progress, 1.0);
        // None in the process's first second, then at least a second apart (arrival may jitter a little).
        EXPECT_GE(run.frames[i].seconds, 1.0);
        if (i > 0) {
            EXPECT_GE(run.frames[i].seconds - previous, 0.9);
        }
        previous = run.frames[i].seconds;
    }
    EXPECT_LE(double(progressFrames), std::floor(run.seconds));
    // A run this long reports progress at least once.
    if (run.seconds >= 2.0) {
        EXPECT_GE(progressFrames, 1u) << "the run took " << run.seconds << " s";
    }
}

} // namespace
