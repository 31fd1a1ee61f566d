/*
 * Covers the scene store itself: lookups that answer with blank fallbacks when a scene or object
 * is absent, object records that keep their address while a scene grows, the lists derived from
 * them, and loading and discarding, also from several threads. The store is a singleton that the
 * tests share, so scenes are made under fresh ids and discarded again; one test counts what
 * discardAllScenes closes and would notice a scene left behind. Loading goes through callbacks in
 * ModelFileAccess, which a test installs and a guard removes.
 */
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "SceneFixtures.h"

using scenetest::fillChannel;
using scenetest::makeScene;
using scenetest::newId;

namespace {

// A fallback is a blank record: ids of -1, flags off and empty arrays. Its id sets it apart from
// the objects of makeScene, which count from 0.
void expectFallbackMesh(const MeshDataStorage& mesh)
{
    EXPECT_EQ(mesh.id, -1);
    EXPECT_EQ(mesh.groupId, -1);
    EXPECT_EQ(mesh.sortIndex, -1);
    EXPECT_FALSE(mesh.selected);
    EXPECT_FALSE(mesh.hidden);
    EXPECT_FALSE(mesh.groupFiltered);
    EXPECT_EQ(mesh.fbxUniqueId, ~std::uint64_t(0));
    EXPECT_TRUE(mesh.name.empty());
    EXPECT_TRUE(mesh.positions.empty());
    EXPECT_TRUE(mesh.uvChannels.empty());
}

// Restores whatever model-file access a test installed.
struct ModelFileAccessGuard {
    // An installed lambda may refer to locals of its test, while the store lives on, so the
    // callbacks are emptied on the way out, even after a failed assertion.
    ~ModelFileAccessGuard() { SceneStorage::get().setModelFileAccess({}); }
};

} // namespace

TEST(SceneStorage, AbsentScenesAnswerWithFallbacks)
{
    SceneStorage& store = SceneStorage::get();
    const uuids::uuid absent = newId();
    EXPECT_EQ(store.getUVStorage(absent).numMeshes(), 0u);
    EXPECT_EQ(store.getMetadata(absent), nullptr);
    EXPECT_EQ(store.getScenePath(absent), "");
    EXPECT_EQ(store.getNumObjects(absent), 0u);
    expectFallbackMesh(store.getMeshStorage(absent, 0));
    expectFallbackMesh(store.getMeshStorageBySortIndex(absent, 0));
    // Starts at 7 so that the 0 below proves the call wrote it; settingsIndex starts at 9 for the
    // same reason.
    unsigned count = 7;
    expectFallbackMesh(store.getMeshStorageOfGroupParent(absent, 0, count));
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(store.getObjectSelectionList(absent, true).empty());
    EXPECT_TRUE(store.getObjectVisibilityList(absent).empty());
    std::uint32_t settingsIndex = 9;
    EXPECT_TRUE(store.getProcessingObjectIds(absent, settingsIndex).empty());
    EXPECT_EQ(settingsIndex, 0u);
    EXPECT_TRUE(store.GetMeshUIDLookupTable(absent).empty());
    EXPECT_TRUE(store.getObjectDataList(absent).empty());
    EXPECT_EQ(store.getNumObjects(uuids::uuid()), 0u);
}

TEST(SceneStorage, IndexAtTheObjectCountGivesTheFallback)
{
    const uuids::uuid id = makeScene(3);
    SceneStorage& store = SceneStorage::get();
    EXPECT_EQ(store.getMeshStorage(id, 2).id, 2);
    expectFallbackMesh(store.getMeshStorage(id, 3));
    expectFallbackMesh(store.getMeshStorageBySortIndex(id, 3));
    EXPECT_EQ(store.getMeshStorageBySortIndex(id, 1).name, "A1");
    store.discardScene(id);
}

TEST(SceneStorage, WritesIntoFallbacksAreNotSeenByLaterLookups)
{
    SceneStorage& store = SceneStorage::get();
    const uuids::uuid absent = newId();

    // Callers get a writable reference even when nothing was found, so writes have to land where a
    // later lookup with the same arguments does not see them.
    MeshDataStorage& scratch = store.getMeshStorage(absent, 4);
    scratch.selected = true;
    scratch.name = "written";
    scratch.createUVChannels(2);
    expectFallbackMesh(store.getMeshStorage(absent, 4));

    SceneUVDataStorage& list = store.getUVStorage(absent);
    list.addNewMesh().name = "intruder";
    EXPECT_EQ(store.getUVStorage(absent).numMeshes(), 0u);
    EXPECT_EQ(store.getNumObjects(absent), 0u);
}

TEST(SceneStorage, InitNewSceneTwiceKeepsObjectsAndPathTakesNewMetadata)
{
    SceneStorage& store = SceneStorage::get();
    const uuids::uuid id = newId();
    SceneContainer::SceneMetadata first;
    first.format = "fbx";
    store.initNewScene(id, "/a.fbx", first);
    store.getUVStorage(id).addNewMesh();

    SceneContainer::SceneMetadata second;
    second.format = "gltf glb";
    second.unitIndex = 5;
    second.unitScale = 30.48;
    second.hasRootTransform = true;
    // The second call replaces the metadata but not the path; the object added in between shows
    // that the list was not reset.
    store.initNewScene(id, "/b.gltf", second);

    EXPECT_EQ(store.getScenePath(id), "/a.fbx");
    EXPECT_EQ(store.getNumObjects(id), 1u);
    ASSERT_NE(store.getMetadata(id), nullptr);
    EXPECT_EQ(store.getMetadata(id)->format, "gltf glb");
    EXPECT_EQ(store.getMetadata(id)->unitIndex, 5);
    EXPECT_DOUBLE_EQ(store.getMetadata(id)->unitScale, 30.48);
    EXPECT_TRUE(store.getMetadata(id)->hasRootTransform);
    store.discardScene(id);
}

TEST(SceneStorage, DefaultMetadataAndUnitNames)
{
    const SceneContainer::SceneMetadata metadata;
    EXPECT_EQ(metadata.format, "");
    EXPECT_FALSE(metadata.hasRootTransform);
    EXPECT_EQ(metadata.unitIndex, 2);
    EXPECT_DOUBLE_EQ(metadata.unitScale, 1.0);
    EXPECT_EQ(metadata.rootTransform, glm::mat4(1.0f));
    EXPECT_EQ(SceneContainer::SceneUnitStrings,
              (std::vector<std::string>{"mm", "cm", "m", "km", "in", "ft", "mi"}));
}

TEST(SceneStorage, ObjectsAndChannelsStayPutWhileTheListGrows)
{
    const uuids::uuid id = makeScene(1);
    SceneStorage& store = SceneStorage::get();
    MeshDataStorage& first = store.getMeshStorage(id, 0);
    UVChannelStorage& channel = first.uvChannels[3];
    fillChannel(channel, {0.25f, 0.5f, 0.0f}, {0, 0, 0});
    for (int i = 0; i < 500; ++i)
        store.getUVStorage(id).addNewMesh().createUVChannels(MeshDataStorage::numMapChannels);
    // Still the same record: a reallocating list would have moved it (and ASan would see it).
    EXPECT_EQ(&store.getMeshStorage(id, 0), &first);
    EXPECT_EQ(&first.uvChannels[3], &channel);
    channel.lock();
    EXPECT_EQ(channel.currentUVs[1], 0.5f);
    channel.unlock();

    // From 501 objects down to 2: object 1 is the first of those added in the loop, so it has
    // channels but still the id -1. Growing to 4 makes records without channels.
    store.getUVStorage(id).setNumMeshes(2);
    EXPECT_EQ(store.getNumObjects(id), 2u);
    EXPECT_EQ(store.getMeshStorage(id, 1).id, -1);
    EXPECT_TRUE(store.getMeshStorage(id, 1).uvChannels.size() == MeshDataStorage::numMapChannels);
    store.getUVStorage(id).setNumMeshes(4);
    EXPECT_TRUE(store.getMeshStorage(id, 3).uvChannels.empty());
    store.discardScene(id);
}

TEST(SceneStorage, TileExtent)
{
    struct Case {
        std::vector<float> uvs;
        float u, v;
    };
    // UVs lie in groups of three floats, of which the first two count. The largest U and V are
    // taken separately: in the first case 2.3 comes from the second group and 5.0 from the third.
    // Values are capped at 1000 and do not go below 0, which is also the result for no UVs.
    const Case cases[] = {
        {{0.5f, 0.2f, 0.0f, 2.3f, 0.9f, 0.0f, -4.0f, 5.0f, 0.0f}, 2.3f, 5.0f},
        {{5000.0f, 0.5f, 0.0f}, 1000.0f, 0.5f},
        {{-1.0f, -2.0f, 0.0f}, 0.0f, 0.0f},
        {{}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        UVChannelStorage channel;
        channel.tileU = channel.tileV = 7.0f;
        channel.currentUVs = c.uvs;
        channel.updateTileUsage();
        EXPECT_FLOAT_EQ(channel.tileU, c.u);
        EXPECT_FLOAT_EQ(channel.tileV, c.v);
    }
}

TEST(SceneStorage, DiscardingAChannel)
{
    const uuids::uuid id = makeScene(3);
    SceneStorage& store = SceneStorage::get();
    // Object 0: channel 1 from the file. Object 1: filled by packing only. Object 2: empty.
    UVChannelStorage& fromFile = store.getMeshStorage(id, 0).uvChannels[1];
    fromFile.loadedUVs = {0.1f, 0.2f, 0.0f};
    fromFile.loadedIndices = {0, 0, 0};
    fillChannel(fromFile, fromFile.loadedUVs, fromFile.loadedIndices);
    UVChannelStorage& packed = store.getMeshStorage(id, 1).uvChannels[1];
    fillChannel(packed, {0.3f, 0.4f, 0.0f}, {0, 0, 0});
    packed.modified = true;
    UVChannelStorage& empty = store.getMeshStorage(id, 2).uvChannels[1];
    // Odd values on purpose: an empty channel must be skipped, so these have to be found unchanged
    // at the end.
    empty.tileU = 0.0f;
    empty.modified = true;

    store.discardUVChannel(id, 8);
    EXPECT_TRUE(fromFile.hasData);

    store.discardUVChannel(id, 1);
    // Discarding empties the current arrays and resets the tile extent to 1 by 1 but keeps what
    // was loaded. The channel now differs from its loaded state, hence modified.
    EXPECT_FALSE(fromFile.hasData);
    EXPECT_TRUE(fromFile.modified);
    EXPECT_EQ(fromFile.tileU, 1.0f);
    EXPECT_EQ(fromFile.tileV, 1.0f);
    EXPECT_TRUE(fromFile.currentUVs.empty());
    EXPECT_TRUE(fromFile.currentIndices.empty());
    EXPECT_EQ(fromFile.loadedUVs.size(), 3u);
    EXPECT_EQ(fromFile.loadedIndices.size(), 3u);

    EXPECT_FALSE(packed.hasData);
    // This channel had nothing loaded, so being empty again matches its loaded state and the flag
    // is cleared.
    EXPECT_FALSE(packed.modified);

    EXPECT_TRUE(empty.modified);
    EXPECT_EQ(empty.tileU, 0.0f);
    store.discardScene(id);
}

TEST(SceneStorage, SelectionVisibilityAndProcessingLists)
{
    const uuids::uuid id = makeScene(7);
    SceneStorage& store = SceneStorage::get();
    std::uint32_t settingsIndex = 99;
    // No selection means the whole scene is processed and the settings index is 0; with a
    // selection, the first selected id, 2 below, gives the index.
    EXPECT_EQ(store.getProcessingObjectIds(id, settingsIndex), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(settingsIndex, 0u);
    EXPECT_EQ(store.getObjectSelectionList(id, false), std::vector<std::uint8_t>(7, 0));

    store.getMeshStorage(id, 2).selected = true;
    store.getMeshStorage(id, 5).selected = true;
    EXPECT_EQ(store.getProcessingObjectIds(id, settingsIndex), (std::vector<std::uint32_t>{2, 5}));
    EXPECT_EQ(settingsIndex, 2u);
    EXPECT_EQ(store.getObjectSelectionList(id, true), (std::vector<std::uint8_t>{0, 0, 1, 0, 0, 1, 0}));

    // Group 1 = 1 (parent), 3 (member); the parent is hidden, the member is not.
    store.getMeshStorage(id, 1).groupId = 1;
    store.getMeshStorage(id, 3).groupId = 1;
    store.getMeshStorage(id, 1).hidden = true;
    store.getMeshStorage(id, 6).hidden = true;
    // Object 3 counts as hidden through its parent although its own flag is off; 6 is hidden by
    // its own flag.
    EXPECT_EQ(store.getObjectVisibilityList(id), (std::vector<std::uint8_t>{1, 0, 1, 0, 1, 1, 0}));

    unsigned count = 0;
    EXPECT_EQ(store.getMeshStorageOfGroupParent(id, 1, count).id, 1);
    // The count includes the parent. Object 3 is a member, not a parent, so asking with its id
    // gives the fallback and sets the count to 0.
    EXPECT_EQ(count, 2u);
    expectFallbackMesh(store.getMeshStorageOfGroupParent(id, 3, count));
    EXPECT_EQ(count, 0u);
    store.discardScene(id);
}

TEST(SceneStorage, FbxIdTableMapsSharedIdsToTheLastObject)
{
    const uuids::uuid id = makeScene(3);
    SceneStorage& store = SceneStorage::get();
    // Objects 0 and 2 share the id 42. The table holds one entry per id, so the later object, 2,
    // takes the place of 0.
    store.getMeshStorage(id, 0).fbxUniqueId = 42;
    store.getMeshStorage(id, 1).fbxUniqueId = 7;
    store.getMeshStorage(id, 2).fbxUniqueId = 42;
    const auto table = store.GetMeshUIDLookupTable(id);
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at(42), 2u);
    EXPECT_EQ(table.at(7), 1u);
    store.discardScene(id);
}

TEST(SceneStorage, MatchFileFormat)
{
    struct Case {
        const char* a;
        const char* b;
        bool match;
    };
    // Case and leading dots are ignored, but one dot stays when there is nothing else: three dots
    // match one dot, while an empty text does not. The whole text must match, so fbx is not fbxa.
    const Case cases[] = {
        {".FBX", "fbx", true}, {"..obj", "OBJ", true}, {"gltf", "glb", false}, {"...", ".", true},
        {"fbx", "fbxa", false}, {"", "", true},       {"", ".", false},       {"dae", "DAE", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SceneStorage::matchFileFormat(c.a, c.b), c.match) << c.a << " / " << c.b;
}

TEST(SceneStorage, DiscardClosesTheModelFileOnlyForHeldScenes)
{
    ModelFileAccessGuard guard;
    std::vector<uuids::uuid> closed;
    ModelFileAccess access;
    access.closeFile = [&](const uuids::uuid& id) { closed.push_back(id); };
    SceneStorage& store = SceneStorage::get();
    store.setModelFileAccess(access);

    store.discardScene(newId());
    EXPECT_TRUE(closed.empty());

    const uuids::uuid id = makeScene(2);
    store.discardScene(id);
    EXPECT_EQ(closed, std::vector<uuids::uuid>{id});
    EXPECT_EQ(store.getNumObjects(id), 0u);

    const uuids::uuid a = makeScene(1);
    const uuids::uuid b = makeScene(1);
    closed.clear();
    store.discardAllScenes();
    // Two calls, for a and b alone: the list was cleared after the first scene, and scenes left
    // over from other tests would add to the count.
    EXPECT_EQ(closed.size(), 2u);
    EXPECT_EQ(store.getMetadata(a), nullptr);
    EXPECT_EQ(store.getMetadata(b), nullptr);
}

TEST(SceneStorage, LoadForwardsToTheModelFilesAndAFailureLeavesNoScene)
{
    ModelFileAccessGuard guard;
    SceneStorage& store = SceneStorage::get();
    std::string error;
    // Without installed callbacks load has no way to read a file; it returns false and fills in
    // the message.
    EXPECT_FALSE(store.load(newId(), "/x.fbx", error));
    EXPECT_FALSE(error.empty());

    ModelFileAccess access;
    // Creates the scene and an object before it fails, so the failing case shows that load removes
    // a half-made scene.
    access.loadFile = [](const std::string& path, const uuids::uuid& id, std::string& message) {
        SceneStorage::get().initNewScene(id, path, {});
        SceneStorage::get().getUVStorage(id).addNewMesh();
        if (path.find("broken") != std::string::npos) {
            message = "Cannot read {} at all";
            return false;
        }
        return true;
    };
    store.setModelFileAccess(access);

    const uuids::uuid good = newId();
    EXPECT_TRUE(store.load(good, "/models/good.fbx", error));
    EXPECT_EQ(store.getNumObjects(good), 1u);
    EXPECT_EQ(store.getScenePath(good), "/models/good.fbx");

    const uuids::uuid bad = newId();
    error.clear();
    EXPECT_FALSE(store.load(bad, "/models/broken.fbx", error));
    EXPECT_EQ(error, "Cannot read {} at all");
    EXPECT_EQ(store.getMetadata(bad), nullptr);
    store.discardScene(good);
}

TEST(SceneStorage, DiscardingAllScenesSparesASceneThatIsStillLoading)
{
    ModelFileAccessGuard guard;
    SceneStorage& store = SceneStorage::get();
    // Two flags under one mutex hold the threads in step: the loader reports that its scene exists
    // and then waits, the main thread discards meanwhile, and mayFinish lets the loader go on.
    std::mutex mutex;
    std::condition_variable wake;
    bool sceneCreated = false;
    bool mayFinish = false;

    ModelFileAccess access;
    access.loadFile = [&](const std::string& path, const uuids::uuid& id, std::string&) {
        SceneStorage::get().initNewScene(id, path, {});
        {
            std::unique_lock lock(mutex);
            sceneCreated = true;
            wake.notify_all();
            // wait releases the mutex while it sleeps, so the main thread can get in; the
            // predicate keeps a wake-up meant for the other side from ending the wait.
            wake.wait(lock, [&] { return mayFinish; });
        }
        // These insertions run after both discard calls, so they need the scene to have been
        // spared.
        for (int i = 0; i < 50; ++i) {
            MeshDataStorage& mesh = SceneStorage::get().getUVStorage(id).addNewMesh();
            mesh.id = i;
            mesh.createUVChannels(MeshDataStorage::numMapChannels);
        }
        return true;
    };
    store.setModelFileAccess(access);

    const uuids::uuid loading = newId();
    bool loaded = false;
    std::thread loader([&] {
        std::string error;
        loaded = SceneStorage::get().load(loading, "/slow.fbx", error);
    });
    {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return sceneCreated; });
    }
    const uuids::uuid other = makeScene(2);
    store.discardAllScenes();
    // A discard by id spares the loading scene too; the same call removes it once load has
    // returned, at the end of the test.
    store.discardScene(loading);
    EXPECT_EQ(store.getMetadata(other), nullptr);
    {
        std::lock_guard lock(mutex);
        // Set under the mutex, so the change cannot fall between the loader's check of the
        // predicate and its sleep, where the wake-up would be lost.
        mayFinish = true;
    }
    wake.notify_all();
    loader.join();

    EXPECT_TRUE(loaded);
    EXPECT_EQ(store.getNumObjects(loading), 50u);
    EXPECT_EQ(store.getMeshStorage(loading, 49).id, 49);
    store.discardScene(loading);
    EXPECT_EQ(store.getNumObjects(loading), 0u);
}

TEST(SceneStorage, ScenesAreCreatedLookedUpAndDiscardedFromSeveralThreads)
{
    ModelFileAccessGuard guard;
    SceneStorage& store = SceneStorage::get();
    ModelFileAccess access;
    access.loadFile = [](const std::string& path, const uuids::uuid& id, std::string&) {
        SceneStorage::get().initNewScene(id, path, {});
        for (int i = 0; i < 20; ++i) {
            MeshDataStorage& mesh = SceneStorage::get().getUVStorage(id).addNewMesh();
            mesh.id = i;
            mesh.sortIndex = i;
            mesh.createUVChannels(MeshDataStorage::numMapChannels);
        }
        return true;
    };
    store.setModelFileAccess(access);

    constexpr int numLoaders = 4;
    constexpr int scenesPerLoader = 25;
    // One slot per loader, sized before the threads start, so a thread appends to its own vector
    // without a lock. The main thread reads them after the joins.
    std::vector<std::vector<uuids::uuid>> made(numLoaders);
    std::atomic<int> finished{0};
    std::vector<std::thread> loaders;
    for (int t = 0; t < numLoaders; ++t) {
        loaders.emplace_back([&, t] {
            for (int s = 0; s < scenesPerLoader; ++s) {
                const uuids::uuid id = newId();
                std::string error;
                if (SceneStorage::get().load(id, "/many.fbx", error))
                    made[t].push_back(id);
                // Absent ids keep answering with fallbacks while others are inserted.
                EXPECT_EQ(SceneStorage::get().getNumObjects(newId()), 0u);
                EXPECT_EQ(SceneStorage::get().getMeshStorage(newId(), 3).id, -1);
            }
            // Counted last, so the reading loop below goes on until the final loader has been
            // through its 25 scenes.
            finished.fetch_add(1);
        });
    }
    // A reader of unrelated scenes and of absent ids, while the loaders insert.
    const uuids::uuid steady = makeScene(5);
    while (finished.load() < numLoaders) {
        EXPECT_EQ(store.getNumObjects(steady), 5u);
        EXPECT_EQ(store.getMeshStorage(steady, 4).name, "A4");
        EXPECT_EQ(store.getUVStorage(newId()).numMeshes(), 0u);
        EXPECT_EQ(store.getObjectSelectionList(steady, true).size(), 5u);
    }
    for (auto& loader : loaders)
        loader.join();

    for (const auto& ids : made) {
        EXPECT_EQ(ids.size(), static_cast<std::size_t>(scenesPerLoader));
        for (const uuids::uuid& id : ids) {
            EXPECT_EQ(store.getNumObjects(id), 20u);
            EXPECT_EQ(store.getMeshStorage(id, 19).sortIndex, 19);
        }
    }
    // Discard from several threads at once, half each.
    std::thread first([&] {
        // Loaders 0 and 1 are handled here, 2 and 3 on the main thread: 50 scenes each, and no id
        // is discarded twice.
        for (int t = 0; t < numLoaders / 2; ++t)
            for (const uuids::uuid& id : made[t])
                SceneStorage::get().discardScene(id);
    });
    for (int t = numLoaders / 2; t < numLoaders; ++t)
        for (const uuids::uuid& id : made[t])
            store.discardScene(id);
    first.join();
    for (const auto& ids : made)
        for (const uuids::uuid& id : ids)
            EXPECT_EQ(store.getMetadata(id), nullptr);
    store.discardScene(steady);
}
