/*
 * Starts threads into a group that holds them until they are joined, and picks the worker count
 * from a process-wide setting or the hardware.
 */
#include "packer/PackerThreads.h"

#include <atomic>
#include <stdexcept>
#include <string>
#include <system_error>

namespace StrandelVectorPacker {

void ThreadGroup::Start(std::function<void()> body)
{
    threads.reserve(threads.size() + 1); // so that storing a started thread cannot fail
    try {
        std::thread thread = starter ? starter(std::move(body)) : std::thread(std::move(body));
        // A throw here would destroy a still joinable std::thread, which ends the process.
        threads.push_back(std::move(thread));
    } catch (const std::exception& error) {
        throw std::runtime_error(std::string("Could not start a packing thread: ") + error.what());
    }
}

void ThreadGroup::JoinAll() noexcept
{
    // A starter may return an empty thread; joining it would throw out of this noexcept function.
    for (std::thread& thread : threads)
        if (thread.joinable())
            thread.join();
    threads.clear();
}

namespace {

std::atomic<uint32_t> workerCountOverride{0};

} // namespace

// Relaxed order suffices because the count publishes no other data.
void OverrideWorkerThreadCount(uint32_t count) { workerCountOverride.store(count, std::memory_order_relaxed); }

uint32_t WorkerThreadCount()
{
    if (const uint32_t chosen = workerCountOverride.load(std::memory_order_relaxed); chosen != 0)
        return chosen;
    const unsigned count = std::thread::hardware_concurrency();
    return count == 0 ? 32u : count;
}

} // namespace StrandelVectorPacker
