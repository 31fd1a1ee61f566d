#pragma once

#include "UVCamera.h"

#include <Uuid.h>

#include <unordered_map>

// The UV camera of every loaded scene, beside the render state's 3D cameras. Main thread only.
class UVCameraStore {
public:
    // Inserts or replaces.
    void store(const UVCamera& camera, const uuids::uuid& id) { cameras.insert_or_assign(id, camera); }
    // The scene's camera; a default one is made silently for an id without one.
    UVCamera& get(const uuids::uuid& id) { return cameras[id]; }
    void erase(const uuids::uuid& id) { cameras.erase(id); }

private:
    std::unordered_map<uuids::uuid, UVCamera> cameras;
};

extern UVCameraStore uvCameraStore;
