/*
 * Installs a pack function that parks a job at a gate, then passes its arguments unchanged to
 * StrandelLib. The constructor shuts the gate; release() opens it, and it stays open until another
 * object is constructed. The gate's state is file-wide, so all objects share one gate under
 * gateMutex.
 */
#include "HeldPackEngine.h"

#include <DataProcessing.h>
#include <DataProcessingScheduler.h>
#include <PackEngine.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

std::mutex gateMutex;
std::condition_variable gateChanged;
bool gateOpen = true;
bool jobWaiting = false;

std::int32_t packWhenReleased(const StrandelLib::StrandelLibOptions* options,
                              const StrandelLib::SimpleLibObject* objects, std::uint32_t count, char** errorText,
                              double* coverage, double* density)
{
    {
        std::unique_lock lock(gateMutex);
        jobWaiting = true;
        while (!gateOpen) {
            // The timeout lets the loop poll for a cancel about every 20 ms; release() wakes it
            // sooner. The callback runs with gateMutex held, so it must not call holding() or
            // release().
            gateChanged.wait_for(lock, std::chrono::milliseconds(20));
            // The job's cancel reaches the engine through its progress calls only.
            if (!gateOpen && options->progressCallback && options->progressCallback(0.0) == 1) {
                jobWaiting = false;
                return StrandelLib::PackCanceled;
            }
        }
        jobWaiting = false;
    }
    // The lock is gone by now, so holding() and release() don't block during packing.
    return StrandelLib::PackObjects(options, objects, count, errorText, coverage, density);
}

} // namespace

HeldPackEngine::HeldPackEngine()
{
    {
        const std::lock_guard lock(gateMutex);
        // Shut before the engine is installed, so the first job can't slip through.
        gateOpen = false;
    }
    DataProcessing::setPackEngine(PackEngine{&packWhenReleased, &StrandelLib::FreePackResults});
}

HeldPackEngine::~HeldPackEngine()
{
    // A job still held would keep the loop below waiting its full minute.
    release();
    // The job reads its engine until it ends.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (DataProcessingScheduler::isRunning() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    DataProcessing::setPackEngine(PackEngine{});
}

bool HeldPackEngine::holding() const
{
    const std::lock_guard lock(gateMutex);
    return jobWaiting;
}

void HeldPackEngine::release()
{
    {
        const std::lock_guard lock(gateMutex);
        gateOpen = true;
    }
    gateChanged.notify_all();
}
