#pragma once

#include <cstdint>
#include <optional>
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

    // Stores the image, replacing an earlier one of that name. `colours` names the set of theme colours
    // it was drawn in, so that a picture drawn before a theme switch can be told apart.
    void addImage(const QImage& image, const uuids::uuid& scene, const std::string& name, std::uint64_t colours = 0);
    // Asking never creates an entry for the scene.
    bool imageExists(const uuids::uuid& scene, const std::string& name) const;
    // A null image when the scene or the name is unknown.
    QImage getImage(const uuids::uuid& scene, const std::string& name) const;
    // The colour set the image was drawn in; none when there is no such image.
    std::optional<std::uint64_t> imageColours(const uuids::uuid& scene, const std::string& name) const;
    void deleteSceneCache(const uuids::uuid& scene);

private:
    GeneratedImageCache();

    struct Picture {
        QImage image;
        std::uint64_t colours = 0;
    };
    using SceneImages = std::unordered_map<std::string, Picture>;
    std::unordered_map<uuids::uuid, SceneImages> scenes;
};
