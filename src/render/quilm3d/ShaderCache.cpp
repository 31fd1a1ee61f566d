/*
 * Holds the compiled programs in one map that owns them, so replacing or erasing an entry also
 * runs the shader's destructor.
 */
#include "ShaderCache.h"

#include <unordered_map>

namespace quilm3d {

namespace {

std::unordered_map<std::string, std::unique_ptr<Shader>>& cache()
{
    // Built at the first call, so it is ready even for callers that run during static
    // initialisation.
    static std::unordered_map<std::string, std::unique_ptr<Shader>> shaders;
    return shaders;
}

} // namespace

void cacheShader(const std::string& name, std::unique_ptr<Shader> shader)
{
    cache()[name] = std::move(shader);
}

const Shader* getShader(const std::string& name)
{
    const auto found = cache().find(name);
    return found == cache().end() ? nullptr : found->second.get();
}

void purgeShader(const std::string& name)
{
    cache().erase(name);
}

void purgeAllShaders()
{
    cache().clear();
}

} // namespace quilm3d
