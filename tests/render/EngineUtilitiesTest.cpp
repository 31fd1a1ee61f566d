/*
 * Checks free helper functions of the engine against small hand-computed cases: path splitting,
 * arcball and ray math for a 200 by 100 window, a line fit, angle conversions, the clock and
 * folder access. The tests share no state, so their order does not matter. The folder test works
 * on disk, in a directory it creates and removes itself.
 */
#include "support/LogCapture.h"

#include <quilm3d/EngineFiles.h>
#include <quilm3d/EngineMath.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {

using namespace quilm3d;
namespace fs = std::filesystem;

TEST(FileNames, SplitAtTheLastSlashOrBackslash)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    };
    // Without a separator the two results are not complementary: both return the whole of c.png. A
    // trailing slash leaves an empty name.
    const Case cases[] = {
        {"a/b/c.png", "a/b/", "c.png"},
        {"c.png", "c.png", "c.png"},
        {"a\\b\\c.png", "a\\b\\", "c.png"},
        {"a/b\\c.png", "a/b\\", "c.png"},
        {"folder/", "folder/", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(getPath(c.path), c.folder) << c.path;
        EXPECT_EQ(getFilenameWithExtension(c.path), c.name) << c.path;
    }
}

TEST(Arcball, CentreRimAndOutside)
{
    EXPECT_EQ(get_arcball_vector(100, 50, 200, 100), glm::vec3(0, 0, 1));
    EXPECT_EQ(get_arcball_vector(200, 50, 200, 100), glm::vec3(1, 0, 0));
    EXPECT_EQ(get_arcball_vector(100, 0, 200, 100), glm::vec3(0, 1, 0)) << "window y grows downwards";
    // The corner maps to (1, -1), which is longer than 1, so the result is scaled back to the unit
    // circle and z stays 0.
    const glm::vec3 outside = get_arcball_vector(200, 100, 200, 100);
    EXPECT_FLOAT_EQ(glm::length(outside), 1.f);
    EXPECT_EQ(outside.z, 0.f);
    EXPECT_GT(outside.x, 0.f);
    EXPECT_LT(outside.y, 0.f);
}

TEST(LinearRegression, FitsALineAndGivesNotANumberWithoutSpread)
{
    float intercept = 0, slope = 0;
    linearRegression({{0, 1}, {1, 3}, {2, 5}}, intercept, slope);
    EXPECT_FLOAT_EQ(intercept, 1.f);
    EXPECT_FLOAT_EQ(slope, 2.f);
    // Both points have x = 1, so there is no spread in x to divide by and the slope becomes NaN.
    linearRegression({{1, 1}, {1, 3}}, intercept, slope);
    EXPECT_TRUE(std::isnan(slope));
    linearRegression({}, intercept, slope);
    EXPECT_TRUE(std::isnan(intercept));
}

TEST(SphericalCoordinates, UseTheirOwnAngleConventions)
{
    glm::vec3 v(0, 3, 4);
    const glm::vec3 s = convertToSpherical(v);
    EXPECT_EQ(v, glm::vec3(0, 3, 4));
    EXPECT_FLOAT_EQ(s.x, 5.f);
    EXPECT_FLOAT_EQ(s.y, glm::half_pi<float>());
    EXPECT_FLOAT_EQ(s.z, std::acos(0.8f));
    // Here pi/2 points along +z, whereas convertToSpherical measures its third value from that
    // axis. Feeding one result straight into the other therefore does not round-trip.
    const glm::vec3 c = convertToCartesian({2, 0, glm::half_pi<float>()});
    EXPECT_NEAR(c.x, 0.f, 1e-6f);
    EXPECT_FLOAT_EQ(c.z, 2.f) << "the third angle is measured from the xy plane";
}

TEST(WindowRays, CentreOfAPerspectiveViewLooksDownMinusZ)
{
    const glm::mat4 projection = glm::perspective(1.f, 2.f, 0.1f, 100.f);
    const glm::vec3 direction = raycast(100, 50, 200, 100, glm::mat4(1.f), projection);
    EXPECT_NEAR(glm::length(direction - glm::vec3(0, 0, -1)), 0.f, 1e-5f);
    EXPECT_EQ(raycast(200, 0, 200, 100, glm::mat4(1.f), glm::mat4(1.f)), glm::normalize(glm::vec3(1, 1, 1)));
    // The bottom left pixel is (-1, -1, -1) on the near plane, and the inverse of the scale by 2
    // halves it.
    EXPECT_EQ(viewToWorldSpaceCoordTransform(0, 100, 200, 100, glm::scale(glm::mat4(1.f), glm::vec3(2))),
              glm::vec3(-0.5f, -0.5f, -0.5f));
}

TEST(Clock, MicrosecondsAndMillisecondsSinceTheEpoch)
{
    const auto before = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    const std::int64_t usec = getSystemTimeUsec();
    const std::int64_t msec = getSystemTimeMsec();
    EXPECT_GE(usec, before);
    EXPECT_LT(usec - before, 5'000'000);
    EXPECT_GE(msec, usec / 1000);
    EXPECT_LT(msec - usec / 1000, 5'000);
}

TEST(Folders, ListEveryEntryAndReportAMissingFolder)
{
    const fs::path folder = fs::temp_directory_path() / "quilm3d_entries_test";
    fs::remove_all(folder);
    fs::create_directories(folder / "sub");
    std::uint8_t bytes[] = {1, 2, 0, 255};
    dumpToFile((folder / "dump.bin").string(), bytes, sizeof(bytes));
    // The parent folder does not exist. The listing below shows that the call neither creates it
    // nor throws.
    dumpToFile((folder / "missing" / "dump.bin").string(), bytes, sizeof(bytes));

    auto entries = getEntriesInFolder(folder.string());
    // Directory iteration has no defined order, so sort before comparing.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{(folder / "dump.bin").string(), (folder / "sub").string()}));
    std::ifstream dumped(folder / "dump.bin", std::ios::binary);
    // The explicit length 4 is needed because the data contains a zero byte, which would end a
    // plain C string.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(dumped), {}), std::string("\x01\x02\x00\xff", 4));

    // A missing folder is logged, and nothing is printed.
    LogCapture log;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(getEntriesInFolder((folder / "missing").string()).empty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(log.contains("warning failed to get entries in folder: " + (folder / "missing").string() + ", error code: "))
        << log.text();
    fs::remove_all(folder);
}

} // namespace
