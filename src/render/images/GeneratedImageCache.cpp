/*
 * Keeps generated pictures by scene and name, each with a number for its colours that can be read
 * back. Adding creates the scene's map when needed, while lookups insert nothing and give an empty
 * result for an unknown scene or name. There is no locking.
 */
#include "GeneratedImageCache.h"

GeneratedImageCache& GeneratedImageCache::get()
{
    static GeneratedImageCache instance; // thread-safe creation; use stays on the GUI thread
    return instance;
}

GeneratedImageCache::GeneratedImageCache()
{
    scenes.max_load_factor(1.0f);
}

void GeneratedImageCache::addImage(const QImage& image, const uuids::uuid& scene, const std::string& name,
                                   std::uint64_t colours)
{
    auto [it, created] = scenes.try_emplace(scene);
    if (created)
        it->second.max_load_factor(1.0f);
    // Replaces picture and colours together when the name exists; a plain insert would keep the
    // old pair.
    it->second.insert_or_assign(name, Picture{image, colours});
}

bool GeneratedImageCache::imageExists(const uuids::uuid& scene, const std::string& name) const
{
    const auto it = scenes.find(scene);
    return it != scenes.end() && it->second.contains(name);
}

QImage GeneratedImageCache::getImage(const uuids::uuid& scene, const std::string& name) const
{
    const auto it = scenes.find(scene);
    if (it == scenes.end())
        return {};
    const auto picture = it->second.find(name);
    // Returning by value is cheap, as QImage copies share their pixels until one is modified.
    return picture == it->second.end() ? QImage() : picture->second.image;
}

std::optional<std::uint64_t> GeneratedImageCache::imageColours(const uuids::uuid& scene, const std::string& name) const
{
    const auto it = scenes.find(scene);
    if (it == scenes.end())
        return std::nullopt;
    const auto picture = it->second.find(name);
    // An empty optional keeps a missing picture apart from one stored with the number 0.
    if (picture == it->second.end())
        return std::nullopt;
    return picture->second.colours;
}

void GeneratedImageCache::deleteSceneCache(const uuids::uuid& scene)
{
    scenes.erase(scene);
}
