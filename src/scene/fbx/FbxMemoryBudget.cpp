/*
 * Works out how much memory reading a file may take and words the refusal when that is not enough.
 * The limit grows with the file size and is capped by what the system reports as available, asking
 * /proc/meminfo first and sysconf second.
 */
#include "FbxMemoryBudget.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

#include <unistd.h>

namespace fbx {

namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;
constexpr std::uint64_t kSizeFactor = 64;
constexpr std::uint64_t kBaseBudget = 256 * kMiB;

std::string mebibytes(std::uint64_t bytes)
{
    // Rounds up, so a single byte shows as 1 MiB.
    return std::to_string((bytes + kMiB - 1) / kMiB) + " MiB";
}

} // namespace

std::string MemoryBudget::reason(const std::string& what) const
{
    return "the file needs more memory than its budget of " + mebibytes(limit_) + " (" + what + ", with " +
        mebibytes(used_) + " already taken)";
}

std::uint64_t readBudget(std::uint64_t fileSize, std::uint64_t available)
{
    const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    // Testing by division first keeps the multiplication from wrapping around. A 10 MiB file gets
    // 640 + 256 = 896 MiB.
    const std::uint64_t scaled = fileSize > (max - kBaseBudget) / kSizeFactor ? max : fileSize * kSizeFactor + kBaseBudget;
    return std::min(scaled, available);
}

std::uint64_t readBudget(std::uint64_t fileSize) { return readBudget(fileSize, availableMemory()); }

std::uint64_t availableMemory()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        if (!line.starts_with("MemAvailable:"))
            continue;
        // Skips the 13 characters of the label; the number after it is in KiB.
        std::istringstream fields(line.substr(13));
        std::uint64_t kib = 0;
        if (fields >> kib)
            return kib * 1024;
    }
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf returns -1 for a value it cannot give.
    if (pages > 0 && pageSize > 0)
        return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
    return std::numeric_limits<std::uint64_t>::max();
}

} // namespace fbx
