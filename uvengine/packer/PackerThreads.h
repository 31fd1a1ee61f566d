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

// Waits until value differs from seen and returns the new value (acquired). The packer hands work on
// every few hundred microseconds, and falling asleep and being woken again costs more than that on a
// busy machine, so the value is watched first: briefly at full speed, then for up to a millisecond while
// giving way to other threads that want the processor, and only then slept on.
inline uint32_t AwaitChange(const std::atomic<uint32_t>& value, uint32_t seen)
{
    constexpr auto watch = std::chrono::microseconds(50);
    constexpr auto watchGivingWay = std::chrono::microseconds(1000);
    const auto start = std::chrono::steady_clock::now();
    bool givingWay = false;
    for (uint32_t round = 1;; ++round) {
        if (const uint32_t now = value.load(std::memory_order_acquire); now != seen)
            return now;
        if (givingWay) {
            std::this_thread::yield();
            if (std::chrono::steady_clock::now() - start > watchGivingWay)
                break;
            continue;
        }
        if (round % 64 == 0 && std::chrono::steady_clock::now() - start > watch)
            givingWay = true;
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
