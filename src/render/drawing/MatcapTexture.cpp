/*
 * Loads a look image from memory or disk and keeps the one in use in a module-wide slot. Both
 * loaders decode into a Texture and hand it to one helper, which adds the GPU texture if decoding
 * worked. The switch and default functions assign the slot as a whole, which destroys the previous
 * GPU texture, so they belong on the thread with the OpenGL context.
 */
#include "MatcapTexture.h"

#include "DisplayParams.h"

#include <ExecutablePath.h>
#include <SafeLog.h>

#include <filesystem>

namespace gl {

namespace {

// Never destroyed, like the occlusion pass: a GPU texture must not be released at process exit.
MatcapTexture& matcap = *new MatcapTexture();

MatcapTexture withRenderTexture(std::shared_ptr<quilm3d::Texture> image)
{
    MatcapTexture result;
    if (image->isLoaded())
        result.renderTexture = std::make_unique<quilm3d::RenderTexture>(
            image, quilm3d::RenderTextureTarget::Texture2D, true);
    // Moved last, because the check and the GPU texture above still need `image`, which is null
    // afterwards.
    result.texture = std::move(image);
    return result;
}

} // namespace

MatcapTexture loadMatcapTexture(const std::vector<unsigned char>& bytes, const std::string& path)
{
    auto image = std::make_shared<quilm3d::Texture>();
    if (bytes.empty())
        safelog::warn("Failed to load matcap texture from memory, path {}", path);
    else
        image->loadFromMemory(bytes, path);
    return withRenderTexture(std::move(image));
}

MatcapTexture loadMatcapTexture(const std::string& path)
{
    auto image = std::make_shared<quilm3d::Texture>();
    // With an error code, exists does not throw; a path that cannot be queried counts as missing.
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        safelog::warn("Failed to load matcap texture {}, path doesn't exist", path);
    else
        image->loadFromFile(getPath(path));
    return withRenderTexture(std::move(image));
}

void switchMatcapTexture(const std::vector<unsigned char>& bytes, const std::string& path)
{
    switchMatcapSSAOShader();
    matcap = loadMatcapTexture(bytes, path);
}

void switchMatcapTexture(const std::string& path)
{
    matcap = loadMatcapTexture(path);
}

void loadDefaultMatcapTexture(const std::vector<unsigned char>& bytes, const std::string& path)
{
    matcap = loadMatcapTexture(bytes, path);
}

void loadDefaultMatcapTexture(const std::string& path)
{
    matcap = loadMatcapTexture(path);
}

MatcapTexture& getActiveMatcap()
{
    return matcap;
}

std::string getActiveMatcapPath()
{
    // The texture is null until the first load.
    return matcap.texture ? matcap.texture->getPath() : std::string();
}

} // namespace gl
