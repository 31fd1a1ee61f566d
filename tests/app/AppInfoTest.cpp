/*
 * Pins the application's name, version texts, addresses and command version comparison to literal
 * values, so a version change has to be made here as well.
 */
#include "AppInfo.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(AppInfo, NameAndVersion)
{
    EXPECT_EQ(AppInfo::getAppName(), "Quennix");
    EXPECT_EQ(AppInfo::getAppVersionString(), "1.2.0");
    EXPECT_EQ(AppInfo::getDetailedAppName(), "Quennix v1.2.0");
    EXPECT_EQ(AppInfo::getVersionInt(), 1002000);
    EXPECT_EQ(AppInfo::getCmdVersionString(), "1.0.0");
    EXPECT_EQ(AppInfo::getAppUpdateUrl(), AppInfo::getAppUrl() + "/UpdateCheck.php");
    EXPECT_EQ(AppInfo::getAppUrl().rfind("https://", 0), 0u);
    EXPECT_NE(AppInfo::getAppUrl().back(), '/');
}

TEST(AppInfo, DebugNameDescribesTheBuild)
{
    const std::string text = AppInfo::getDebugAppName();
    EXPECT_EQ(text.rfind("Quennix version 1.2.0 (build ", 0), 0u) << text;
    EXPECT_EQ(text.back(), ')');
    // Comparing the two booleans checks both directions, so the test holds for builds with and
    // without pending changes.
    EXPECT_EQ(text.find(" contains pending changes") != std::string::npos, AppInfo::hasPendingGitChanges()) << text;
}

TEST(AppInfo, CompareCmdVersion)
{
    struct Case {
        uint32_t major, minor, patch;
        int32_t expected;
    };
    // Expected values are 1.0.0 minus the given version at the first differing part, in wrapping
    // 32-bit arithmetic: patch 0 - 4294967295 gives 1.
    const Case cases[] = {
        {1, 0, 0, 0}, {1, 0, 1, -1}, {0, 9, 9, 1}, {2, 0, 0, -1}, {1, 1, 0, -1}, {1, 0, 4294967295u, 1},
        {0x80000001u, 0, 0, INT32_MIN},  // wraps: 1 - 0x80000001 modulo 2^32
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppInfo::compareCmdVersion(c.major, c.minor, c.patch), c.expected)
            << c.major << "." << c.minor << "." << c.patch;
}

} // namespace
