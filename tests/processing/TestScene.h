#pragma once
// Small scenes built straight into the document, and a recorder for the reports of a packing job.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "DataCallbackType.h"
#include "SceneStorage.h"
#include "Uuid.h"

namespace testscene {

struct TestObject {
    std::string name;
    int quads = 2;        // a strip of quads, one position per polygon corner as import stores them
    float uvOffset = 0.0f; // where channel 0's UVs start
};

// A fresh scene of the given objects: every object has 8 channels; channel 0 holds one UV per corner,
// shared between neighbouring quads of the strip.
uuids::uuid makeScene(const std::vector<TestObject>& objects, int unitIndex = 2, double unitScale = 1.0);

// The current UVs and indices of one channel, read under its lock.
struct ChannelCopy {
    bool hasData = false;
    bool modified = false;
    std::vector<float> uvs;
    std::vector<std::uint32_t> indices;
    float tileU = 0.0f;
    float tileV = 0.0f;
    friend bool operator==(const ChannelCopy&, const ChannelCopy&) = default;
};
ChannelCopy readChannel(const uuids::uuid& scene, unsigned object, unsigned channel);
// u, v, w of every polygon corner in corner order: what a channel shows, whatever its vertex numbering.
std::vector<float> cornerUVs(const ChannelCopy& channel);
std::vector<ChannelCopy> readAllChannels(const uuids::uuid& scene);

struct Report {
    DataCallbackType kind;
    double progress;
    std::string text;
};

// Collects every report of a job (texts rewritten as the signal hub does) and lets the test wait for
// the end of the job.
class JobRecorder {
public:
    explicit JobRecorder(uuids::uuid scene) : scene(scene) {}

    // The job callback; optional extra work runs on the processing thread after a report is stored.
    DataCallback callback(std::function<void(const Report&)> extra = {});

    // Waits until the completion pair has arrived and the scheduler is idle again.
    bool waitForEnd(std::chrono::milliseconds limit = std::chrono::seconds(20));

    std::vector<Report> reports() const;
    std::vector<Report> reportsOf(DataCallbackType kind) const;
    std::vector<std::string> textsOf(DataCallbackType kind) const;

private:
    uuids::uuid scene;
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::vector<Report> received;
    int completions = 0;
};

} // namespace testscene
