#pragma once
// Starting and joining the packer's short-lived threads. A thread that cannot be started never ends the
// process: the ones already started are joined and the failure becomes an error with a text.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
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

// Watches flag for up to a millisecond, giving way to other threads that want the processor; true when it
// was set (acquired) in that time. The packer hands work on every few hundred microseconds, and falling
// asleep on a condition and being woken again costs more than that on a busy machine. Giving way matters:
// the driver and its workers are one thread more than the processors, and the one that works must not wait
// behind one that watches.
inline bool WatchFlag(const std::atomic<bool>& flag)
{
    constexpr auto watch = std::chrono::microseconds(1000);
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (flag.load(std::memory_order_acquire))
            return true;
        if (std::chrono::steady_clock::now() - start > watch)
            return false;
        std::this_thread::yield();
    }
}

// One worker per hardware thread, 32 when the system reports none, unless a count was set below.
uint32_t WorkerThreadCount();
// Sets the worker count of every later pack in the process (0: back to one per hardware thread). An
// internal setting for measuring how a pack scales; the engine's interface has no such option.
void OverrideWorkerThreadCount(uint32_t count);

} // namespace StrandelVectorPacker
