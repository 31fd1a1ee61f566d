/*
 * Tests whether an export could write its files by asking the file system for types and access
 * rights, without creating or opening anything. The folder is judged first and the files after it,
 * and the first obstacle found ends the search. An empty string means no obstacle at each level,
 * so callers pass a non-empty result straight on.
 */
#include "ExportTarget.h"

#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// access() knows permissions, access lists and read-only file systems alike.
bool writable(const fs::path& path, int mode)
{
    return ::access(path.c_str(), mode) == 0;
}

std::string folderReason(const fs::path& folder)
{
    // With an error code, status() reports failure through it instead of throwing. It follows
    // symbolic links, so a link is judged by its target.
    std::error_code ec;
    const fs::file_type type = fs::status(folder, ec).type();
    // A folder below a file counts as missing, as the system has it (ENOTDIR).
    if (type == fs::file_type::not_found)
        return "The folder does not exist: " + folder.string();
    // Adding an entry to a folder takes write and search permission together.
    if (type == fs::file_type::directory)
        return writable(folder, W_OK | X_OK) ? std::string()
                                             : "The folder cannot be written (no permission or read-only): " +
                                                   folder.string();
    // No permission to look inside a folder on the way.
    if (ec)
        return "The folder cannot be written (no permission or read-only): " + folder.string();
    return "This is a file, not a folder: " + folder.string();
}

std::string fileReason(const fs::path& file)
{
    std::error_code ec;
    const fs::file_type type = fs::status(file, ec).type();
    // A missing file is no obstacle: the export creates it in the folder already checked.
    if (type == fs::file_type::not_found)
        return {};
    if (type == fs::file_type::directory)
        return "The file cannot be replaced (a folder has that name): " + file.string();
    if (type != fs::file_type::regular)
        return "The file cannot be replaced (it is not a regular file): " + file.string();
    return writable(file, W_OK) ? std::string() : "The file cannot be replaced (it is read-only): " + file.string();
}

} // namespace

std::string unwritableReason(const std::vector<std::string>& files)
{
    if (files.empty())
        return {};
    const fs::path first(files.front());
    // A bare name such as "chair.obj" has an empty parent path and means the current folder.
    const fs::path folder = first.has_parent_path() ? first.parent_path() : fs::path(".");
    if (std::string reason = folderReason(folder); !reason.empty())
        return reason;
    for (const std::string& file : files)
        if (std::string reason = fileReason(file); !reason.empty())
            return reason;
    return {};
}
