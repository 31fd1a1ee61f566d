/*
 * Pins down the rules behind file handling: which format row belongs to an index or a file name,
 * how a number inside a name is counted up, and what the folder and file readers return when a
 * path cannot be read. The format and string tests are mostly tables of input and expected output.
 * The file tests work on real files in a TempFolder, whose destructor clears them away.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include <FileFormatHandler.h>
#include <FileUtils.h>
#include <StringHelper.h>

TEST(FileFormatHandler, ImportExtensionsAndLoadFilters)
{
    const FileFormatHandler& formats = FileFormatHandler::get();
    EXPECT_EQ(std::vector<std::string>(formats.getImportFormats().begin(), formats.getImportFormats().end()),
              (std::vector<std::string>{"dae", "fbx", "glb", "gltf", "obj", "ply", "stl"}));
    EXPECT_EQ(formats.getLoadFormatFilters(),
              (std::vector<std::string>{"3d files (*.dae *.fbx *.glb *.gltf *.obj *.ply *.stl )", "All files (*)"}));
}

TEST(FileFormatHandler, ExportRowsAndSaveFilters)
{
    const FileFormatHandler& formats = FileFormatHandler::get();
    struct Row {
        int writerId;
        const char* assimpId;
        const char* filter;
        const char* extension;
    };
    // The position in this table is the format index. A row is identified by one of two ids: a
    // writer id from 0 up with an empty assimp id, or writer id -1 with an assimp id.
    const Row rows[] = {
        {0, "", "Autodesk FBX (binary) (*.fbx)", "fbx"},
        {1, "", "Autodesk FBX (ascii) (*.fbx)", "fbx"},
        {8, "", "COLLADA 3D Asset Exchange Schema (*.dae)", "dae"},
        {-1, "gltf2", "GL Transmission Format v2 (*.gltf)", "gltf"},
        {-1, "glb2", "GL Transmission Format v2 (binary) (*.glb)", "glb"},
        {-1, "obj", "Wavefront OBJ format (*.obj)", "obj"},
        {-1, "ply", "Stanford Polygon Library (*.ply)", "ply"},
        {-1, "plyb", "Stanford Polygon Library (binary) (*.ply)", "ply"},
        {-1, "stl", "Stereolithography (*.stl)", "stl"},
        {-1, "stlb", "Stereolithography (binary) (*.stl)", "stl"},
    };
    const std::vector<std::string> filters = formats.getSaveFormatFilters();
    ASSERT_EQ(filters.size(), std::size(rows));
    for (unsigned i = 0; i < std::size(rows); ++i) {
        // Start values that no row uses, so an output the call leaves unset fails the comparison.
        int writerId = 42;
        std::string assimpId = "x";
        formats.getIdentifierForFormatIndex(i, writerId, assimpId);
        EXPECT_EQ(writerId, rows[i].writerId) << i;
        EXPECT_EQ(assimpId, rows[i].assimpId) << i;
        EXPECT_EQ(filters[i], rows[i].filter) << i;
        EXPECT_EQ(formats.getExtensionForExportFormatIndex(i), rows[i].extension) << i;
    }
    int writerId = 42;
    std::string assimpId = "x";
    // Index 10 is one past the last row: both outputs are still written, to -1 and an empty
    // string.
    formats.getIdentifierForFormatIndex(10, writerId, assimpId);
    EXPECT_EQ(writerId, -1);
    EXPECT_EQ(assimpId, "");
    EXPECT_EQ(formats.getExtensionForExportFormatIndex(10), "");
}

TEST(FileFormatHandler, RowForAFile)
{
    const FileFormatHandler& formats = FileFormatHandler::get();
    // Case does not matter, and the first row with the extension wins: .ply gives 6, not the
    // binary row 7. A bare GLB gives 4, so a name without a dot is taken as the extension. Unknown
    // or absent extensions fall back to row 0, the same answer as for fbx.
    const std::pair<const char*, unsigned> cases[] = {
        {"/models/Scene.OBJ", 5}, {"archive.tar.gz", 0}, {"README", 0}, {"name.", 0}, {"fbx", 0},
        {"GLB", 4}, {"/a/b.ply", 6}, {"x.STL", 8}, {"scene.dae", 2}, {"", 0}, {"/dir.v2/model.gltf", 3},
    };
    for (const auto& [name, index] : cases)
        EXPECT_EQ(formats.getFormatIndexForFile(name), index) << name;
}

TEST(StringHelper, TrimAndSuffixTests)
{
    const std::pair<const char*, const char*> trims[] = {
        {" \tA B\n", "A B"}, {"   ", ""}, {"", ""}, {"\v\f\rx\r", "x"}, {"\xc2\xa0x", "\xc2\xa0x"},
    };
    for (const auto& [input, expected] : trims) {
        std::string text = input;
        StringHelper::trimWhitespace(text);
        EXPECT_EQ(text, expected);
    }
    for (const char* yes : {"Channel5", "x0", "7"})
        EXPECT_TRUE(StringHelper::hasNumberSuffix(yes)) << yes;
    for (const char* no : {"Channel", "", "5a", "\xd9\xa3"})
        EXPECT_FALSE(StringHelper::hasNumberSuffix(no)) << no;
}

TEST(StringHelper, IncrementNumberSuffix)
{
    // The trailing number is written back without its leading zeros: uv007 becomes uv8. Without a
    // number, 0 is appended. The same happens when the number cannot grow within a signed 64-bit
    // integer: 9223372036854775807 gets a 0 at its end instead of wrapping.
    const std::pair<std::string, std::string> cases[] = {
        {"map_0", "map_1"},
        {"Channel 9", "Channel 10"},
        {"uv007", "uv8"},
        {"42", "43"},
        {"map", "map0"},
        {"", "0"},
        {"n9223372036854775807", "n92233720368547758070"},
        {"x" + std::string(25, '9'), "x" + std::string(25, '9') + "0"},
    };
    for (const auto& [input, expected] : cases) {
        std::string text = input;
        StringHelper::incrementNumberSuffix(text);
        EXPECT_EQ(text, expected) << input;
    }
}

TEST(StringHelper, IncrementFileName)
{
    // Here the last run of digits counts, wherever it stands: 2024_shot_3 raises the 3 and
    // scan_v007_final the 007. The width is kept (0099 to 0100) and grows when needed (9 to 10),
    // also past the integer limits. A name without digits gets _1.
    const std::pair<std::string, std::string> cases[] = {
        {"scan_v007_final", "scan_v008_final"},
        {"model2", "model3"},
        {"model099", "model100"},
        {"render9", "render10"},
        {"2024_shot_3", "2024_shot_4"},
        {"0099", "0100"},
        {"scene", "scene_1"},
        {"", "_1"},
        {"v99999999999999999999_x", "v100000000000000000000_x"},
        {"take2147483647", "take2147483648"},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(StringHelper::incrementFileName(input), expected) << input;

    // Repeating always leads on to new names.
    std::string name = "untitled";
    for (int i = 0; i < 12; ++i) {
        const std::string next = StringHelper::incrementFileName(name);
        EXPECT_NE(next, name);
        name = next;
    }
    EXPECT_EQ(name, "untitled_12");
}

namespace {

// A folder for one test, named after the process id and the running test so that parallel runs do
// not meet. It must be created inside a running test, since the name comes from
// current_test_info().
class TempFolder {
public:
    TempFolder()
    {
        path = std::filesystem::temp_directory_path() /
               ("scene-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        // A test may have taken the permissions away, and a folder without them cannot be emptied
        // by an ordinary user. The error_code overloads report failures without throwing, which
        // matters in a destructor.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

void writeFile(const std::filesystem::path& path, const std::string& content)
{
    // The temporary stream is closed at the end of this statement, so the caller can read the
    // content straight away.
    std::ofstream(path) << content;
}

} // namespace

TEST(FileUtils, FilesInFolder)
{
    TempFolder folder;
    writeFile(folder.path / "a.png", "a");
    writeFile(folder.path / "b.png", "b");
    std::filesystem::create_directory(folder.path / "sub");
    std::filesystem::create_directory_symlink(folder.path / "sub", folder.path / "linked");

    std::vector<std::string> files = utils::getFilesInFolder(folder.path.string());
    // Directory iteration has no fixed order, so the names are sorted first. The subfolder and the
    // link to it must both be missing from the list.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{(folder.path / "a.png").string(), (folder.path / "b.png").string()}));

    EXPECT_TRUE(utils::getFilesInFolder((folder.path / "missing").string()).empty());
    EXPECT_TRUE(utils::getFilesInFolder((folder.path / "a.png").string()).empty());
}

TEST(FileUtils, UnreadableFolderIsAnEmptyList)
{
    TempFolder folder;
    writeFile(folder.path / "a.png", "a");
    // Folders that cannot be listed, whoever runs the test: a missing one, and a file named as one.
    EXPECT_TRUE(utils::getFilesInFolder((folder.path / "missing").string()).empty());
    EXPECT_TRUE(utils::getFilesInFolder((folder.path / "a.png").string()).empty());
    // Root reads every folder, so the permission case only means something for other users.
    if (::geteuid() != 0) {
        std::filesystem::permissions(folder.path, std::filesystem::perms::none);
        EXPECT_TRUE(utils::getFilesInFolder(folder.path.string()).empty());
        std::filesystem::permissions(folder.path, std::filesystem::perms::owner_all);
    }
}

TEST(FileUtils, ReadTextFile)
{
    TempFolder folder;
    EXPECT_FALSE(utils::readTextFile(folder.path / "missing.txt").has_value());
    writeFile(folder.path / "empty.txt", "");
    const auto empty = utils::readTextFile(folder.path / "empty.txt");
    // A file that exists but is empty gives an empty string, while a missing one gives no value;
    // the assertion guards the dereference below.
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, "");
    writeFile(folder.path / "text.txt", "line one\nline {two}\n");
    EXPECT_EQ(utils::readTextFile(folder.path / "text.txt"), "line one\nline {two}\n");
}
