#include <QuickExportName.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

// A folder with the listed files; export row 0 is fbx, row 1 obj, row 2 does not exist.
class QuickExportNameTest : public testing::Test {
protected:
    void touch(const std::string& name) { std::ofstream(folder + "/" + name) << "x"; }

    QuickExportTarget target(const std::string& name, int choice)
    {
        return quickExportTarget(
            folder + "/" + name, choice, 0,
            [](unsigned row) -> std::string { return row == 0 ? "fbx" : row == 1 ? "obj" : ""; },
            [](const std::string& path) { return std::filesystem::exists(path); });
    }

    std::string in(const std::string& name) const { return folder + "/" + name; }

    QTemporaryDir dir;
    std::string folder = dir.path().toStdString();
};

} // namespace

TEST_F(QuickExportNameTest, AutoFormatCountsTheSourceNameUp)
{
    touch("rock_07.fbx");
    EXPECT_EQ(target("rock_07.fbx", 0).path, in("rock_08.fbx"));
    touch("rock_08.fbx");
    EXPECT_EQ(target("rock_07.fbx", 0).path, in("rock_09.fbx"));
    EXPECT_EQ(target("rock_07.fbx", 0).formatIndex, 0u);

    touch("tree_009.fbx");
    EXPECT_EQ(target("tree_009.fbx", 0).path, in("tree_010.fbx"));
    touch("tree99.fbx");
    EXPECT_EQ(target("tree99.fbx", 0).path, in("tree100.fbx"));
    touch("plain.fbx");
    const std::string plain = target("plain.fbx", 0).path;
    EXPECT_NE(plain, in("plain.fbx"));
    EXPECT_FALSE(std::filesystem::exists(plain));
}

TEST_F(QuickExportNameTest, ChosenFormatKeepsItsExtension)
{
    touch("rock_07.fbx");
    // No obj of that name yet: the loaded file's name is kept.
    QuickExportTarget chosen = target("rock_07.fbx", 2);
    EXPECT_EQ(chosen.path, in("rock_07.obj"));
    EXPECT_EQ(chosen.formatIndex, 1u);
    // Counted-up names keep the chosen format's extension, not the source's.
    touch("rock_07.obj");
    chosen = target("rock_07.fbx", 2);
    EXPECT_EQ(chosen.path, in("rock_08.obj"));
    EXPECT_EQ(chosen.formatIndex, 1u);
}

TEST_F(QuickExportNameTest, MissingFormatRowFallsBackToTheSourceFormat)
{
    touch("rock_07.fbx");
    const QuickExportTarget fallback = target("rock_07.fbx", 3);
    EXPECT_EQ(fallback.path, in("rock_08.fbx"));
    EXPECT_EQ(fallback.formatIndex, 0u);
}

TEST(QuickExportUrl, LocalFileUrlsCarryAnyPath)
{
    // Names with characters that a hand-built "file:///" + path would cut or misread.
    for (const char* path : {"/tmp/a b/rock #1.fbx", "/tmp/100%/rock.fbx", "/tmp/m\xC3\xBC/r?ck.fbx", "/tmp/x/a.fbx"}) {
        const QString local = QString::fromUtf8(path);
        const QString url = QUrl::fromLocalFile(local).toString();
        EXPECT_EQ(QUrl(url, QUrl::TolerantMode).toLocalFile(), local) << path;
    }
}
