/*
 * Replays a prepared script through the engine's two entry points and records what each pack call
 * was given. install stores the script and empties the record; pack works from its own copy of the
 * script, sends reports and progress, then fails, stops or writes results; release frees what pack
 * allocated. One mutex guards the script and the record. The engine callbacks run without it held,
 * so a callback may read calls() without a deadlock.
 */
#include "ScriptedEngine.h"

#include <cstdlib>
#include <cstring>
#include <thread>

namespace scripted {

namespace {

std::mutex mutex; // the test thread installs and reads; the processing thread calls the engine
Script current;
std::vector<CallSeen> seen;

// Positions count within the array given to pack, not within the scene: position 1 is the second
// object of that call.
bool isSkipped(const Script& script, std::uint32_t position)
{
    for (std::uint32_t skipped : script.skippedObjects)
        if (skipped == position)
            return true;
    return false;
}

ObjectSeen describe(const StrandelLib::SimpleLibObject& object)
{
    // The locked polygons are copied because the record outlives the call, while the object's
    // pointers need not.
    ObjectSeen described{object.numGeoVertices, object.numGeoIndices, object.numPolygons, object.numUVVertices,
                         object.uvIndices != nullptr, {}};
    if (object.lockedPolygons)
        described.lockedPolygons.assign(object.lockedPolygons, object.lockedPolygons + object.numLockedPolygons);
    return described;
}

void writeResult(const StrandelLib::SimpleLibObject& object)
{
    const std::uint32_t count = object.numUVVertices;
    // Uses malloc because release hands the arrays to free. An empty object still asks for one
    // element's worth, since malloc(0) may return null.
    auto* vertices = static_cast<double*>(std::malloc(sizeof(double) * 3 * (count ? count : 1)));
    for (std::uint32_t i = 0; i < count; ++i) {
        // Maps the range 0 to 1 onto 0.25 to 0.75, so 0.5 stays where it is. The third component
        // passes through unchanged.
        vertices[3 * i] = 0.25 + object.uvVertices[3 * i] / 2;
        vertices[3 * i + 1] = 0.25 + object.uvVertices[3 * i + 1] / 2;
        vertices[3 * i + 2] = object.uvVertices[3 * i + 2];
    }
    // UV indices run one per geometry corner, so numGeoIndices is their length. uvIndices must not
    // be null here, which pack checks before calling.
    const std::uint32_t corners = object.numGeoIndices;
    auto* indices = static_cast<std::uint32_t*>(std::malloc(sizeof(std::uint32_t) * (corners ? corners : 1)));
    if (corners)
        std::memcpy(indices, object.uvIndices, sizeof(std::uint32_t) * corners);
    *object.resultVertices = vertices;
    *object.numResultVertices = count;
    *object.resultIndices = indices;
}

std::int32_t pack(const StrandelLib::StrandelLibOptions* options, const StrandelLib::SimpleLibObject* objects,
                  std::uint32_t count, char** errorText, double* coverage, double* density)
{
    Script script;
    {
        std::lock_guard lock(mutex);
        // Working from a copy lets the lock go before the callbacks and pauses below.
        script = current;
        seen.push_back(CallSeen{*options, {}, {}, -1, {}});
        for (std::uint32_t i = 0; i < count; ++i)
            seen.back().objects.push_back(describe(objects[i]));
    }
    for (const StatusReport& report : script.statusReports)
        options->statusCallback(report.type, report.objectIndex, report.text.c_str());
    // Objects without UVs are reported after the scripted reports and before any progress. The
    // index sent is the position in this call.
    for (std::uint32_t i = 0; i < count; ++i)
        if (!objects[i].uvIndices || !objects[i].numUVVertices)
            options->statusCallback(1, static_cast<std::int32_t>(i), "No uv data provided for this object.");

    for (int call = 0; call < script.progressCalls; ++call) {
        std::this_thread::sleep_for(script.progressPause);
        // Four calls send 0, 0.25, 0.5 and 0.75; 1 is never sent.
        const double fraction = static_cast<double>(call) / script.progressCalls;
        const std::int32_t answer = options->progressCallback(fraction);
        std::lock_guard lock(mutex);
        // An answer of 1 ends the call before any result is written. The refused fraction is left
        // out of progressSent, and its call number is kept instead.
        if (answer == 1) {
            seen.back().cancelledAtCall = call;
            seen.back().cancelTime = std::chrono::steady_clock::now();
            return StrandelLib::PackCanceled;
        }
        seen.back().progressSent.push_back(fraction);
    }
    if (script.result != StrandelLib::PackSucceeded) {
        // strdup allocates with malloc, matching the free in release. With no scripted text,
        // *errorText stays as the caller set it.
        if (!script.errorText.empty())
            *errorText = strdup(script.errorText.c_str());
        return script.result;
    }
    // Objects left out here keep the result pointers the caller put there.
    for (std::uint32_t i = 0; i < count; ++i)
        if (!isSkipped(script, i) && objects[i].uvIndices && objects[i].numUVVertices)
            writeResult(objects[i]);
    *coverage = script.coverage;
    *density = script.density;
    return StrandelLib::PackSucceeded;
}

void release(const StrandelLib::SimpleLibObject* objects, std::uint32_t count, char** errorText)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        // Freeing null does nothing, so objects without results are fine as long as the caller
        // started their pointers at null. Resetting them afterwards makes a second release
        // harmless.
        std::free(*objects[i].resultVertices);
        *objects[i].resultVertices = nullptr;
        std::free(*objects[i].resultIndices);
        *objects[i].resultIndices = nullptr;
    }
    if (errorText) {
        std::free(*errorText);
        *errorText = nullptr;
    }
}

} // namespace

PackEngine install(const Script& script)
{
    // Install only between jobs: a running pack call still writes to the last entry of the record,
    // which is cleared here.
    std::lock_guard lock(mutex);
    current = script;
    seen.clear();
    return PackEngine{&pack, &release};
}

std::vector<CallSeen> calls()
{
    std::lock_guard lock(mutex);
    return seen;
}

} // namespace scripted
