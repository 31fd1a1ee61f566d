#pragma once

#include <string>
#include <unordered_map>

#include <QImage>

#include <Uuid.h>

// The pictures the renderer makes for the user interface, per scene and by name: "icon" (the scene's
// thumbnail) and "0" to "7" (the UV channel icons). GUI thread only: the renderer writes, the viewport
// item and the image provider read, and none of them runs elsewhere.
class GeneratedImageCache {
public:
    static GeneratedImageCache& get();

    // Stores the image, replacing an earlier one of that name.
    void addImage(const QImage& image, const uuids::uuid& scene, const std::string& name);
    // Asking never creates an entry for the scene.
    bool imageExists(const uuids::uuid& scene, const std::string& name) const;
    // A null image when the scene or the name is unknown.
    QImage getImage(const uuids::uuid& scene, const std::string& name) const;
    void deleteSceneCache(const uuids::uuid& scene);

private:
    GeneratedImageCache();

    using SceneImages = std::unordered_map<std::string, QImage>;
    std::unordered_map<uuids::uuid, SceneImages> scenes;
};
