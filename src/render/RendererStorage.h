#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <ActiveSceneState.h>
#include <QmlSceneData.h>
#include <Uuid.h>
#include <navigation/GeoCamera.h>
#include <quilm3d/Bounds.h>
#include <quilm3d/ObjectInstance.h>
#include <quilm3d/Scene.h>

// The viewport's render state: the render scene of every loaded scene with its 3D camera and bounding
// sphere, which scene is active and which UV channel the UV view displays. Written on the main thread.
// The process-wide instance keeps its active scene and channel in ActiveSceneState::get(), where code
// without the drawing layers reads them; any other instance (a test's) keeps its own.
class RendererStorage {
public:
    struct SceneEntry {
        uuids::uuid id;
        std::unique_ptr<quilm3d::Scene> scene;
    };
    // In load order: the dashboard lists the scenes in this order.
    using SceneList = std::vector<SceneEntry>;

    RendererStorage();
    // Active scene and channel in `active`, which must outlive this render state.
    explicit RendererStorage(ActiveSceneState& active);
    RendererStorage(const RendererStorage&) = delete;
    RendererStorage& operator=(const RendererStorage&) = delete;

    // Every render scene is scaled to a bounding sphere of this radius; the 3D camera's clip planes
    // and zoom speed rely on it.
    float getSceneRadius() const { return sceneRadius; }

    SceneList& getScenes() { return scenes; }
    // Null when no render scene is held under the id.
    quilm3d::Scene* findScene(const uuids::uuid& id) const;
    // Registers the render scene under the id; one already held under it is released and the new
    // one takes its place in the load order.
    void storeScene(const uuids::uuid& id, std::unique_ptr<quilm3d::Scene> scene);

    // A copy: load and processing threads read it too.
    uuids::uuid getActiveSceneId() const { return activeState.getActiveSceneId(); }
    // Also hides the start backdrop.
    void setActiveScene(const uuids::uuid& id);
    // Points the views at another scene for offscreen work (thumbnails, icons) without telling the user
    // interface; returns the id it replaced, for putting back.
    uuids::uuid exchangeActiveSceneId(const uuids::uuid& id);
    // The active render scene; null when the active id has no render scene. Asking without an active
    // scene is a programming error and ends the process.
    quilm3d::Scene* getActiveScene() const;
    // The active render scene, or null while none is active or the active id has none.
    quilm3d::Scene* findActiveScene() const;

    // The active scene's 3D camera; a default one is made for an id without camera (nil included).
    GeoCamera& getActiveCamera();
    void storeCamera(const GeoCamera& camera, const uuids::uuid& id);

    // Asking for a sphere that was never stored is a programming error and ends the process.
    const quilm3d::BoundingSphere& getSceneBoundingSphere(const uuids::uuid& id) const;
    void storeSceneBoundingSphere(const quilm3d::BoundingSphere& sphere, const uuids::uuid& id);

    std::uint32_t getActiveUVMap() const { return activeState.getActiveUVMap(); }
    // The range check is the caller's.
    void setActiveUVMap(std::uint32_t channel) { activeState.setActiveUVMap(channel); }

    // Canonical 8-4-4-4-12 texts of the render scenes' ids, in load order.
    std::vector<std::string> getSceneIdStrings() const;
    // One dashboard tile per render scene, in load order.
    std::vector<QmlSceneData> getSceneDataList() const;
    // The active scene's object, wireframe and seam instances to draw this frame: renderable, enabled,
    // tagged with a visible object. Empty without an active scene.
    std::vector<std::shared_ptr<quilm3d::ObjectInstance>> getActiveObjectInstances() const;

    // Drops the render scene, its camera and sphere. False when it was the active scene, which leaves
    // no scene active; true otherwise (an id that is not held logs a warning and changes nothing).
    bool unloadScene(const uuids::uuid& id);

private:
    SceneList::const_iterator findEntry(const uuids::uuid& id) const;

    float sceneRadius = 100.f;
    SceneList scenes;
    std::unordered_map<uuids::uuid, GeoCamera> cameras;
    std::unordered_map<uuids::uuid, quilm3d::BoundingSphere> boundingSpheres;
    ActiveSceneState ownActiveState; // unused by an instance given a shared one
    ActiveSceneState& activeState;
};

extern RendererStorage rendererStorage;

RendererStorage& getRendererStorage();
