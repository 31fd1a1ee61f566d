/*
 * Lists a folder's entries and reads text files; failure to open either is reported through the
 * return value.
 */
#include "FileUtils.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace utils {

std::vector<std::string> getFilesInFolder(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return files;
    // If stepping to the next entry fails, the paths gathered so far are still returned.
    for (const auto end = std::filesystem::directory_iterator(); entries != end; entries.increment(error)) {
        if (error)
            break;
        std::error_code statusError;
        const std::filesystem::file_status status = entries->status(statusError);
        // A link whose target is missing has type not_found and stays in the list; other errors
        // skip the entry.
        if (statusError && status.type() != std::filesystem::file_type::not_found)
            continue;
        if (!std::filesystem::is_directory(status))
            files.push_back(entries->path().string());
    }
    return files;
}

std::optional<std::string> readTextFile(const std::filesystem::path& path)
{
    std::ifstream file(path);
    if (!file.is_open())
        return std::nullopt;
    // An empty file gives an empty string, which differs from nullopt.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace utils
