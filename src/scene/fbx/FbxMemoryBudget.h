#pragma once

// How much memory reading one FBX file may take. A small file can ask for GiBs (compressed arrays that
// inflate a thousandfold, millions of tiny records), so readers take every allocation from a budget
// first and stop with a reason once the file asks for more.

#include <cstdint>
#include <string>

namespace fbx {

class MemoryBudget {
public:
    explicit MemoryBudget(std::uint64_t limit) : limit_(limit) {}

    // Takes n bytes from the budget; false (and exceeded() from then on) when they do not fit.
    bool take(std::uint64_t n)
    {
        if (n > limit_ - used_) {
            exceeded_ = true;
            return false;
        }
        used_ += n;
        return true;
    }

    std::uint64_t limit() const { return limit_; }
    std::uint64_t used() const { return used_; }
    bool exceeded() const { return exceeded_; }
    // The error text for a file that asked for more: what it asked for and the budget.
    std::string reason(const std::string& what) const;

private:
    std::uint64_t limit_;
    std::uint64_t used_ = 0;
    bool exceeded_ = false;
};

// The budget of a file of that size: 64 times its size plus 256 MiB, but never more than `available`.
std::uint64_t readBudget(std::uint64_t fileSize, std::uint64_t available);
// The same with the memory the machine has available now.
std::uint64_t readBudget(std::uint64_t fileSize);

// Memory available to new allocations (MemAvailable of /proc/meminfo, else the free pages); the
// largest number when the system does not say.
std::uint64_t availableMemory();

} // namespace fbx
