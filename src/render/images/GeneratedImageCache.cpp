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

void GeneratedImageCache::addImage(const QImage& image, const uuids::uuid& scene, const std::string& name)
{
    auto [it, created] = scenes.try_emplace(scene);
    if (created)
        it->second.max_load_factor(1.0f);
    it->second.insert_or_assign(name, image);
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
    const auto image = it->second.find(name);
    return image == it->second.end() ? QImage() : image->second;
}

void GeneratedImageCache::deleteSceneCache(const uuids::uuid& scene)
{
    scenes.erase(scene);
}
