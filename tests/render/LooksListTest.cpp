/*
 * Checks the menu list of looks, their display names, the loading of images and the overlay
 * toggles, using no GL context of its own. A look's position in the list is also the id that
 * userAction takes. Images come either from the Qt resources or from the file system, depending on
 * the path prefix. The manager is a singleton, so the action test first puts it into a known
 * state.
 */
#include <DisplayParams.h>
#include <LooksManager.h>

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

TEST(LooksList, ThirtyLooksInMenuOrder)
{
    const std::vector<QmlMatcapData> items = LooksManager::get().getGuiSlots();
    ASSERT_EQ(items.size(), 30u);
    const std::vector<std::pair<std::size_t, const char*>> named{
        {0, "Point Cloud"}, {1, "Wireframe"}, {2, "Seams"}, {3, "Checker Map"}, {4, "Stretch"},
        {5, "Default"},     {6, "Clay"},      {7, "Normals"}, {8, "White"},     {29, "Pink"}};
    for (const auto& [id, name] : named)
        EXPECT_EQ(items[id].getName().toStdString(), name) << "id " << id;
    // The two overlays are the entries flagged to be ignored for display, as they combine with a
    // look instead of replacing it.
    for (std::size_t id = 0; id < items.size(); ++id)
        EXPECT_EQ(items[id].getIgnoreDisplay(), id == 1 || id == 2) << "id " << id;
    EXPECT_EQ(items[0].getPath().toStdString(), "qrc:/Tarvolo/assets/looks/PointCloudIcon.png");
    EXPECT_EQ(items[5].getPath().toStdString(), "qrc:/Tarvolo/assets/looks/DefaultQuennix.png");
    EXPECT_EQ(items[6].getPath().toStdString(), "qrc:/Tarvolo/assets/matcaps/01_Clay.png");
    EXPECT_EQ(items[29].getPath().toStdString(), "qrc:/Tarvolo/assets/matcaps/44_Trendy_50_Shades_Of_Pink.png");
    // Every image of the list can be read back by its menu path.
    for (const QmlMatcapData& item : items)
        EXPECT_FALSE(LooksManager::loadBitmap(item.getPath().toStdString()).empty()) << item.getPath().toStdString();
}

TEST(LooksList, DisplayNames)
{
    // The expected text is UTF-8; the two escaped bytes form a single accented letter.
    EXPECT_EQ(LooksManager::getDisplayNameFromPath("qrc:/Tarvolo/assets/matcaps/10_Nude_Rose_Glossy.png"),
              "Ros\xC3\xA9");
    LogCapture log;
    // A file without an entry in the name table falls back to its name without folder and
    // extension, and logs a warning.
    EXPECT_EQ(LooksManager::getDisplayNameFromPath("qrc:/Tarvolo/assets/matcaps/Extra.png"), "Extra");
    EXPECT_TRUE(log.contains("warning Effect 'Extra' has no matching name lookup"));
}

class LoadBitmapInFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = std::filesystem::current_path();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = std::filesystem::temp_directory_path() / ("looks_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
    }
    void TearDown() override
    {
        // Leave the folder before deleting it, so that the process is not left with a working
        // directory that no longer exists.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }
    static void write(const std::string& name, const std::string& content) { std::ofstream(name) << content; }

    std::filesystem::path previous;
    std::filesystem::path folder;
};

TEST_F(LoadBitmapInFolder, PathPrefixes)
{
    QFile resource(":/Tarvolo/assets/looks/CheckerMap.png");
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    const QByteArray expected = resource.readAll();
    EXPECT_EQ(LooksManager::loadBitmap("qrc:/Tarvolo/assets/looks/CheckerMap.png"),
              std::vector<unsigned char>(expected.begin(), expected.end()));

    write("x.png", "parent");
    write("qrc", "three");
    // The file was written to the current folder, not its parent, so this passes because the
    // leading ../ is dropped from the path.
    EXPECT_EQ(LooksManager::loadBitmap("../x.png"), (std::vector<unsigned char>{'p', 'a', 'r', 'e', 'n', 't'}));
    // A name made of just the letters of the prefix, without the colon, is an ordinary file.
    EXPECT_EQ(LooksManager::loadBitmap("qrc"), (std::vector<unsigned char>{'t', 'h', 'r', 'e', 'e'}));
    EXPECT_TRUE(LooksManager::loadBitmap("qrc:/Tarvolo/assets/looks/Missing.png").empty());
}

TEST(LooksActions, OverlayTogglesAndUnknownIds)
{
    LooksManager& looks = LooksManager::get();
    looks.userAction(4); // stretch: needs no image
    // Clears overlay bits that earlier tests may have left in the shared state, leaving the plain
    // stretch style.
    gl::getDisplayParams().flags = 64;

    looks.userAction(1);
    EXPECT_EQ(gl::getDisplayParams().flags, 65u);
    EXPECT_EQ(looks.getActiveLooks(), (std::vector<unsigned>{4, 1}));
    looks.userAction(2);
    EXPECT_EQ(looks.getActiveLooks(), (std::vector<unsigned>{4, 2, 1}));
    looks.userAction(1);
    looks.userAction(2);
    EXPECT_EQ(gl::getDisplayParams().flags, 64u);
    EXPECT_EQ(looks.getActiveLooks(), (std::vector<unsigned>{4}));

    looks.userAction(1);
    looks.userAction(0); // point cloud keeps the overlay
    // The point cloud style 4 replaces 64 and the wireframe bit stays: 4 + 1 = 5.
    EXPECT_EQ(gl::getDisplayParams().flags, 5u);
    EXPECT_EQ(looks.getActiveLooks(), (std::vector<unsigned>{0, 1}));

    LogCapture log;
    // The ids end at 29, so 30 is the first invalid one. It is logged and leaves flags and looks
    // as they were.
    looks.userAction(30);
    EXPECT_TRUE(log.contains("error Looks manager received request for unknown action 30"));
    EXPECT_EQ(gl::getDisplayParams().flags, 5u);
    EXPECT_EQ(looks.getActiveLooks(), (std::vector<unsigned>{0, 1}));
}

} // namespace
