// Why an export could not write its files, read from the place itself: the folder and each file the
// export writes. Root writes past permission bits, so the cases about them run only for other users.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <unistd.h>

#include <ExportTarget.h>

namespace {

namespace fs = std::filesystem;

// A folder holding a file, a read-only file, a folder in a file's place and a folder nobody may write.
class Place {
public:
    Place() : root(fs::temp_directory_path() / ("quennix-target-" + std::to_string(std::random_device{}())))
    {
        fs::create_directories(root / "taken.obj");
        fs::create_directories(root / "taken.mtl");
        fs::create_directories(root / "locked");
        std::ofstream(root / "plain.txt") << "text";
        std::ofstream(root / "kept.obj") << "v 0 0 0\n";
        std::ofstream(root / "frozen.obj") << "v 0 0 0\n";
        fs::permissions(root / "frozen.obj", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    }
    ~Place()
    {
        std::error_code ec;
        fs::permissions(root / "locked", fs::perms::owner_all, ec);
        fs::remove_all(root, ec);
    }
    std::string operator()(const std::string& name) const { return (root / name).string(); }

private:
    fs::path root;
};

TEST(ExportTarget, TheReasonNamesWhatStandsInTheWay)
{
    const Place at;
    struct Case {
        std::vector<std::string> files; // the model file first, then what the export writes beside it
        std::string reason;
        bool needsPermissionBits = false;
    };
    const Case cases[] = {
        {{at("out.obj"), at("out.mtl")}, ""},
        {{at("kept.obj"), at("kept.mtl")}, ""},
        {{at("missing/out.obj")}, "The folder does not exist: " + at("missing")},
        {{at("missing/deeper/out.glb")}, "The folder does not exist: " + at("missing/deeper")},
        {{at("plain.txt/out.stl")}, "This is a file, not a folder: " + at("plain.txt")},
        {{at("plain.txt/sub/out.stl")}, "The folder does not exist: " + at("plain.txt/sub")},
        {{at("taken.obj"), at("taken.mtl")}, "The file cannot be replaced (a folder has that name): " + at("taken.obj")},
        {{at("out.gltf"), at("taken.mtl")}, "The file cannot be replaced (a folder has that name): " + at("taken.mtl")},
        {{at("frozen.obj")}, "The file cannot be replaced (it is read-only): " + at("frozen.obj"), true},
        {{at("locked/out.fbx")}, "The folder cannot be written (no permission or read-only): " + at("locked"), true},
    };
    const bool permissionBitsHold = ::geteuid() != 0;
    for (const Case& c : cases) {
        if (c.needsPermissionBits && !permissionBitsHold)
            continue;
        EXPECT_EQ(unwritableReason(c.files), c.reason) << c.files.front();
    }
}

} // namespace
