#include "FolderIOSystem.h"

#include <cstring>
#include <system_error>

namespace modelworker {

namespace {

// True when `path` is `folder` itself or lies below it; both are real, normal paths.
bool isWithin(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty())
            continue; // the trailing separator of a folder path
        if (p == path.end() || *p != *f)
            return false;
    }
    return true;
}

bool isReadMode(const char* mode)
{
    return mode && std::strchr(mode, 'r') && !std::strpbrk(mode, "wa+");
}

} // namespace

FolderIOSystem::FolderIOSystem(const std::string& modelPath)
{
    std::error_code ec;
    const std::filesystem::path model = std::filesystem::canonical(modelPath, ec);
    if (!ec)
        folder = model.parent_path();
}

std::filesystem::path FolderIOSystem::allowedPath(const char* file) const
{
    if (!file || !*file || folder.empty())
        return {};
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(file, ec);
    if (ec)
        return {}; // missing files are the importer's business: it says what it does without them
    if (isWithin(real, folder) && std::filesystem::is_regular_file(real, ec))
        return real;
    if (refusedSet.insert(file).second)
        refused.emplace_back(file);
    return {};
}

bool FolderIOSystem::Exists(const char* file) const
{
    return !allowedPath(file).empty();
}

Assimp::IOStream* FolderIOSystem::Open(const char* file, const char* mode)
{
    if (!isReadMode(mode))
        return nullptr;
    const std::filesystem::path real = allowedPath(file);
    return real.empty() ? nullptr : Assimp::DefaultIOSystem::Open(real.c_str(), mode);
}

} // namespace modelworker
