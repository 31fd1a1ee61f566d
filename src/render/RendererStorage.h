#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <QmlSceneData.h>
#include <Uuid.h>
#include <navigation/GeoCamera.h>
#include <quilm3d/Bounds.h>
#include <quilm3d/ObjectInstance.h>
#include <quilm3d/Scene.h>

// The viewport's render state: the render scene of every loaded scene with its 3D camera and bounding
// sphere, which scene is active and which UV channel the UV view displays. Written on the main thread.
// The active scene id is also read by load and processing threads (to rewrite their messages), so it
// is kept under a lock and handed out as a copy.
class RendererStorage {
public:
    struct SceneEntry {
        uuids::uuid id;
        std::unique_ptr<quilm3d::Scene> scene;
    };
    // In load order: the dashboard lists the scenes in this order.
    using SceneList = std::vector<SceneEntry>;

    RendererStorage();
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

    uuids::uuid getActiveSceneId() const
    {
        const std::lock_guard lock(activeSceneMutex);
        return activeSceneId;
    }
    // Also hides the start backdrop.
    void setActiveScene(const uuids::uuid& id);
    // Points the views at another scene for offscreen work (thumbnails, icons) without telling the user
    // interface; returns the id it replaced, for putting back.
    uuids::uuid exchangeActiveSceneId(const uuids::uuid& id);
    // The active render scene; null when the active id has no render scene. Asking without an active
    // scene is a programming error and ends the process.
    quilm3d::Scene* getActiveScene() const;

    // The active scene's 3D camera; a default one is made for an id without camera (nil included).
    GeoCamera& getActiveCamera();
    void storeCamera(const GeoCamera& camera, const uuids::uuid& id);

    // Asking for a sphere that was never stored is a programming error and ends the process.
    const quilm3d::BoundingSphere& getSceneBoundingSphere(const uuids::uuid& id) const;
    void storeSceneBoundingSphere(const quilm3d::BoundingSphere& sphere, const uuids::uuid& id);

    std::uint32_t getActiveUVMap() const { return activeUVMap; }
    // The range check is the caller's.
    void setActiveUVMap(std::uint32_t channel) { activeUVMap = channel; }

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
    mutable std::mutex activeSceneMutex;
    uuids::uuid activeSceneId; // nil: no scene is shown
    std::uint32_t activeUVMap = 0;
};

extern RendererStorage rendererStorage;

RendererStorage& getRendererStorage();
