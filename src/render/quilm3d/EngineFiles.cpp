/*
 * Reads the system clock, splits paths as plain text, lists folders and writes raw bytes to disk.
 */
#include "EngineFiles.h"

#include <SafeLog.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace quilm3d {

// This is wall-clock time and can jump when the system clock is adjusted, so a difference of two
// readings may even be negative.
std::int64_t getSystemTimeUsec()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(now).count();
}

std::int64_t getSystemTimeMsec()
{
    // Integer division drops the rest: 1999 microseconds give 1 millisecond.
    return getSystemTimeUsec() / 1000;
}

std::string getFilenameWithExtension(std::string path)
{
    const auto separator = path.find_last_of("/\\");
    // "a/b.txt" gives "b.txt", and a path ending in a separator gives an empty string.
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string getPath(std::string path)
{
    const auto separator = path.find_last_of("/\\");
    // The separator stays, so a file name can be appended directly: "a/b.txt" gives "a/".
    return separator == std::string::npos ? path : path.substr(0, separator + 1);
}

std::vector<std::string> getEntriesInFolder(const std::string& folder)
{
    std::vector<std::string> entries;
    try {
        // Both opening the folder and stepping to the next entry can throw; entries already
        // collected survive either.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            entries.push_back(entry.path().string());
    } catch (const std::filesystem::filesystem_error& error) {
        // The log, not standard error: nothing is printed unless the log's output is switched on.
        safelog::warn("failed to get entries in folder: {}, error code: {}", folder, error.what());
    }
    return entries;
}

void dumpToFile(std::string path, std::uint8_t* data, unsigned long size)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return;
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace quilm3d
