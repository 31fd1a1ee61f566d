#pragma once
// Starting and joining the packer's short-lived threads. A thread that cannot be started never ends the
// process: the ones already started are joined and the failure becomes an error with a text.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace StrandelVectorPacker {

// Starts one thread running body. The default starts a std::thread; tests substitute one that fails.
using ThreadStarter = std::function<std::thread(std::function<void()>)>;

class ThreadGroup {
public:
    explicit ThreadGroup(const ThreadStarter& starter) : starter(starter) {}
    ThreadGroup(const ThreadGroup&) = delete;
    ThreadGroup& operator=(const ThreadGroup&) = delete;
    ~ThreadGroup() { JoinAll(); }

    // Throws std::runtime_error when the thread cannot be started; threads started before stay joinable.
    void Start(std::function<void()> body);
    void JoinAll() noexcept;
    size_t Started() const { return threads.size(); }

private:
    const ThreadStarter& starter;
    std::vector<std::thread> threads;
};

// Runs work(c) for every c below count on up to threadCount threads, split into contiguous ranges of about
// equal weight(c); the first failure is thrown again once every thread has ended.
template <typename Weight, typename Work>
void ForChartsInRanges(uint32_t threadCount, const ThreadStarter& startThread, size_t count, Weight weight, Work work)
{
    const size_t n = std::max<uint32_t>(threadCount, 1);
    size_t total = 0;
    for (size_t c = 0; c < count; ++c)
        total += weight(c);
    const size_t chunk = total >= n ? total / n : 1;

    std::mutex failureMutex;
    std::exception_ptr failure;
    auto runRange = [&](size_t begin, size_t end) {
        try {
            for (size_t c = begin; c < end; ++c)
                work(c);
        } catch (...) {
            std::lock_guard<std::mutex> lock(failureMutex);
            if (!failure)
                failure = std::current_exception();
        }
    };

    {
        ThreadGroup threads(startThread);
        size_t begin = 0;
        for (size_t k = 0; k < n && begin < count; ++k) {
            size_t end = count;
            if (k + 1 < n) {
                end = begin;
                for (size_t sum = 0; end < count && sum < chunk;)
                    sum += weight(end++);
            }
            threads.Start([&runRange, begin, end] { runRange(begin, end); });
            begin = end;
        }
        threads.JoinAll();
    }
    if (failure)
        std::rethrow_exception(failure);
}

// Tells the processor that the thread spins on a flag (a short pause on x86-64).
inline void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Watches for done() to hold for a short while; true when it held in that time. A chart's share and the
// placement between two charts take some dozens to a few hundred microseconds, and waking a sleeping thread
// costs about as much on a virtual machine: a job or an answer that comes within the watch needs no sleep
// and no wake-up. The watch spins without giving the processor away: on a busy machine a thread that gives
// way to others loses its processor for a whole time slice, and a thread that keeps yielding only burns
// time in the scheduler. Past the watch the caller sleeps on its condition, so an idle thread costs nothing.
template <typename Done>
bool WatchUntil(Done done)
{
    constexpr auto watch = std::chrono::microseconds(500);
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        for (int spin = 0; spin < 64; ++spin) {
            if (done())
                return true;
            CpuRelax();
        }
        if (std::chrono::steady_clock::now() - start > watch)
            return false;
    }
}

// One worker per hardware thread, 32 when the system reports none, unless a count was set below.
uint32_t WorkerThreadCount();
// Sets the worker count of every later pack in the process (0: back to one per hardware thread). An
// internal setting for measuring how a pack scales; the engine's interface has no such option.
void OverrideWorkerThreadCount(uint32_t count);

} // namespace StrandelVectorPacker
