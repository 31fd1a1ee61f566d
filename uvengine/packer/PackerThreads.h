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

// Waits until value differs from seen and returns the new value (acquired). Watches it for a few tens of
// microseconds first: the packer's hand-offs come that quickly, and falling asleep and being woken again
// costs more than the wait.
inline uint32_t AwaitChange(const std::atomic<uint32_t>& value, uint32_t seen)
{
    constexpr auto watch = std::chrono::microseconds(50);
    const auto start = std::chrono::steady_clock::now();
    for (uint32_t round = 1;; ++round) {
        if (const uint32_t now = value.load(std::memory_order_acquire); now != seen)
            return now;
        if (round % 64 == 0 && std::chrono::steady_clock::now() - start > watch)
            break;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    for (;;) {
        value.wait(seen, std::memory_order_acquire);
        if (const uint32_t now = value.load(std::memory_order_acquire); now != seen)
            return now;
    }
}

// One worker per hardware thread, 32 when the system reports none, unless a count was set below.
uint32_t WorkerThreadCount();
// Sets the worker count of every later pack in the process (0: back to one per hardware thread). An
// internal setting for measuring how a pack scales; the engine's interface has no such option.
void OverrideWorkerThreadCount(uint32_t count);

} // namespace StrandelVectorPacker
