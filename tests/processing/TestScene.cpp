/*
 * Builds strip-shaped test objects in the scene store and reads channels back as plain copies that
 * tests can compare. makeScene registers a scene and fills each mesh through fillStrip; the read
 * functions then find it by the returned id. JobRecorder supplies the job's callback, which stores
 * reports on the thread that calls it, while the test thread blocks in waitForEnd and reads the
 * reports afterwards. Its mutex guards the report list and the completion count.
 */
#include "TestScene.h"

#include <mutex>
#include <thread>

#include "DataProcessingScheduler.h"
#include "ErrorMessageParser.h"

namespace testscene {

namespace {

// Two quads give 8 positions and 8 corners, but only 6 UV vertices, because the UV side shares the
// column between the quads.
void fillStrip(MeshDataStorage& object, const TestObject& shape)
{
    // Quad q spans x from q to q + 1; every corner has its own position, as import stores them.
    for (int q = 0; q < shape.quads; ++q) {
        const float x0 = static_cast<float>(q);
        const float x1 = x0 + 1.0f;
        for (glm::vec3 corner : {glm::vec3(x0, 0, 0), glm::vec3(x1, 0, 0), glm::vec3(x1, 1, 0), glm::vec3(x0, 1, 0)}) {
            // Taken before the push, the size is the index the new position is about to get.
            object.polygonVertexIndices.push_back(static_cast<std::uint32_t>(object.positions.size()));
            object.positions.push_back(corner);
            object.normals.emplace_back(0, 0, 1);
        }
        object.polygonSizes.push_back(4);
    }
    object.createUVChannels(MeshDataStorage::numMapChannels);

    // UV vertex pairs along the strip: 2 per column, shared by neighbouring quads.
    UVChannelStorage& channel = object.uvChannels[0];
    // Dividing by one more than the quad count keeps the strip short of 1: with two quads the
    // columns lie at 0, 1/3 and 2/3 plus the offset.
    const float width = 1.0f / static_cast<float>(shape.quads + 1);
    for (int column = 0; column <= shape.quads; ++column)
        for (float v : {0.0f, 0.5f}) {
            channel.currentUVs.insert(channel.currentUVs.end(),
                                      {shape.uvOffset + width * static_cast<float>(column), shape.uvOffset + v, 0.0f});
        }
    for (int q = 0; q < shape.quads; ++q) {
        // Column q owns UV vertices 2q (lower) and 2q + 1 (upper). The order follows the corners
        // above: lower left, lower right, upper right, upper left. Quad 1 gets 2, 4, 5, 3 and so
        // shares 2 and 3 with quad 0.
        const auto left = static_cast<std::uint32_t>(2 * q);
        channel.currentIndices.insert(channel.currentIndices.end(), {left, left + 2, left + 3, left + 1});
    }
    // Loaded and current data start out equal, as for a channel nobody has edited.
    channel.loadedUVs = channel.currentUVs;
    channel.loadedIndices = channel.currentIndices;
    channel.hasData = true;
    channel.updateTileUsage();
}

} // namespace

uuids::uuid makeScene(const std::vector<TestObject>& objects, int unitIndex, double unitScale)
{
    // A new id per scene keeps tests apart, since they all share the one store.
    const uuids::uuid id = uuids::uuid_system_generator{}();
    SceneContainer::SceneMetadata metadata;
    metadata.format = "fbx";
    metadata.unitIndex = unitIndex;
    metadata.unitScale = unitScale;
    SceneStorage& store = SceneStorage::get();
    store.initNewScene(id, "/tmp/test-scene.fbx", metadata);
    SceneUVDataStorage& storage = store.getUVStorage(id);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        MeshDataStorage& object = storage.addNewMesh();
        object.id = object.sortIndex = static_cast<std::int32_t>(i);
        object.name = objects[i].name;
        fillStrip(object, objects[i]);
    }
    return id;
}

ChannelCopy readChannel(const uuids::uuid& scene, unsigned object, unsigned channel)
{
    // at() throws for a channel number out of range instead of reading past the end.
    UVChannelStorage& stored = SceneStorage::get().getMeshStorage(scene, object).uvChannels.at(channel);
    // The channel is itself the lockable object. The returned copy is built before the guard is
    // released, so the flags and arrays belong together.
    std::lock_guard lock(stored);
    return ChannelCopy{stored.hasData, stored.modified, stored.currentUVs, stored.currentIndices, stored.tileU,
                       stored.tileV};
}

std::vector<float> cornerUVs(const ChannelCopy& channel)
{
    std::vector<float> corners;
    // Looking each corner up makes two channels compare equal even when their vertices are
    // numbered differently or duplicated. A bad index throws.
    for (std::uint32_t index : channel.indices)
        for (std::size_t k = 0; k < 3; ++k)
            corners.push_back(channel.uvs.at(std::size_t(index) * 3 + k));
    return corners;
}

std::vector<ChannelCopy> readAllChannels(const uuids::uuid& scene)
{
    // Entries run object by object: with 8 channels each, channel 2 of object 1 is entry 10.
    // Channels are locked one at a time, so compare results only while no job is writing.
    std::vector<ChannelCopy> all;
    const unsigned count = SceneStorage::get().getNumObjects(scene);
    for (unsigned object = 0; object < count; ++object)
        for (unsigned channel = 0; channel < MeshDataStorage::numMapChannels; ++channel)
            all.push_back(readChannel(scene, object, channel));
    return all;
}

DataCallback JobRecorder::callback(std::function<void(const Report&)> extra)
{
    // The lambda keeps a pointer to this recorder, so the recorder must outlive the job.
    return [this, extra](DataCallbackType kind, double progress, const std::string& text) {
        Report report{kind, progress, text};
        ErrorMessageParser::parse(scene, report.text);
        {
            // The lock ends before the extra work runs, which lets that work call reports() on the
            // same recorder.
            std::lock_guard lock(mutex);
            received.push_back(report);
            if (kind == DataCallbackType::COMPLETE_SUCCESS || kind == DataCallbackType::COMPLETE_FAILURE)
                ++completions;
        }
        if (extra)
            extra(report);
        changed.notify_all();
    };
}

bool JobRecorder::waitForEnd(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    {
        std::unique_lock lock(mutex);
        // The information report after the completion is the job's last one.
        const auto ended = [this] {
            // The completion alone is not enough: returning then could miss the information report
            // that follows it.
            return completions > 0 && !received.empty() && received.back().kind == DataCallbackType::MESSAGE_INFO &&
                   received.back().progress == 1.0;
        };
        if (!changed.wait_until(lock, deadline, ended))
            return false;
    }
    // The last report arrives while the job may still be winding down, so the scheduler is polled
    // too. Both waits share one deadline, so the limit covers them together.
    while (DataProcessingScheduler::isRunning()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::vector<Report> JobRecorder::reports() const
{
    // Returns a copy made under the lock. reportsOf and textsOf build on this call and must not
    // lock the mutex themselves, as it is not recursive.
    std::lock_guard lock(mutex);
    return received;
}

std::vector<Report> JobRecorder::reportsOf(DataCallbackType kind) const
{
    std::vector<Report> matching;
    for (const Report& report : reports())
        if (report.kind == kind)
            matching.push_back(report);
    return matching;
}

std::vector<std::string> JobRecorder::textsOf(DataCallbackType kind) const
{
    std::vector<std::string> texts;
    for (const Report& report : reportsOf(kind))
        texts.push_back(report.text);
    return texts;
}

} // namespace testscene
