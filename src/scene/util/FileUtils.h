#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace utils {

// The paths of a folder's entries that are not folders (symbolic links followed), unsorted. A
// folder that cannot be read gives an empty list; an entry that cannot be examined is left out.
std::vector<std::string> getFilesInFolder(const std::string& folder);

// The whole file as text; nothing when it cannot be opened.
std::optional<std::string> readTextFile(const std::filesystem::path& path);

} // namespace utils
