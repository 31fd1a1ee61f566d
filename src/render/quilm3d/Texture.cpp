/*
 * Decodes images with stb_image, from a path or a byte buffer, into one owned pixel block that can
 * then be turned by quarter turns. Both loaders wrap their header query and pixel load in lambdas
 * and hand them to one shared decode step. Pixels, size and channel count change together and only
 * after a successful decode. A failed load therefore leaves the earlier image in place, while the
 * path, the source flag and the loaded flag already describe the new attempt.
 */
#include "Texture.h"

#include <SafeLog.h>

#include <cstring>
#include <glm/gtx/string_cast.hpp>
#include <limits>
#include <stb_image.h>

namespace quilm3d {

namespace {

// Channels to ask the decoder for: the image's own count, except grey and alpha, which becomes RGBA.
int requestedChannels(int channelsInImage)
{
    // Zero asks stb_image for the image's own channel count.
    return channelsInImage == 2 ? 4 : 0;
}

} // namespace

void Texture::ImageFree::operator()(std::uint8_t* pixels) const
{
    stbi_image_free(pixels);
}

void Texture::keep(Pixels pixels, glm::ivec2 size, int channels)
{
    // The move frees the previous block through ImageFree, so pointers obtained earlier from
    // getImageData end here.
    imageData = std::move(pixels);
    resolution = size;
    numChannels = channels;
    safelog::debug("resolution: {}   result: {}", glm::to_string(resolution), 1);
}

template <typename Info, typename Load>
bool Texture::decode(Info info, Load load)
{
    // This is a global setting of stb_image, so it is set before the load and stays on afterwards.
    stbi_set_flip_vertically_on_load(1);
    int width = 0, height = 0, channels = 0;
    if (!info(&width, &height, &channels))
        return false;
    const int requested = requestedChannels(channels);
    Pixels pixels(load(&width, &height, &channels, requested));
    if (!pixels)
        return false;
    // stb_image reports the channel count of the source even when it converts. A grey-and-alpha
    // image reports 2 but holds 4 bytes per pixel, so the requested count is stored when there is
    // one.
    keep(std::move(pixels), {width, height}, requested ? requested : channels);
    return true;
}

bool Texture::loadFromFile(const std::string& file)
{
    path = file;
    loadedFromMemory = false;
    safelog::debug("Loading texture from file: {}", file);
    loaded = decode([&](int* w, int* h, int* c) { return stbi_info(file.c_str(), w, h, c); },
                    [&](int* w, int* h, int* c, int n) { return stbi_load(file.c_str(), w, h, c, n); });
    if (!loaded)
        safelog::error("Texture failed to load from file {}", file);
    return loaded;
}

bool Texture::loadFromMemory(const std::vector<std::uint8_t>& bytes, const std::string& name)
{
    path = name;
    loadedFromMemory = true;
    safelog::debug("Loading texture from memory, size: {} bytes", bytes.size());
    // stb_image takes the length as an int. The narrowed size below is used only when this test
    // passes, because the && skips the decode otherwise.
    const bool fits = !bytes.empty() && bytes.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max());
    const auto size = static_cast<int>(bytes.size());
    loaded = fits &&
             decode([&](int* w, int* h, int* c) { return stbi_info_from_memory(bytes.data(), size, w, h, c); },
                    [&](int* w, int* h, int* c, int n) { return stbi_load_from_memory(bytes.data(), size, w, h, c, n); });
    if (!loaded)
        safelog::error("Texture failed to load from memory, {}", name);
    return loaded;
}

template <typename MovePixel>
void Texture::rotate(MovePixel target)
{
    const int n = resolution.x;
    if (!imageData || n != resolution.y)
        return;
    const auto pixelBytes = static_cast<std::size_t>(numChannels);
    const std::size_t total = static_cast<std::size_t>(n) * n * pixelBytes;
    // Sources are read from a copy, since writing in place would overwrite pixels that still have
    // to be moved.
    std::vector<std::uint8_t> before(imageData.get(), imageData.get() + total);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            // The result holds the target row in x and the target column in y, not image
            // coordinates.
            const glm::ivec2 to = target(r, c, n);
            std::memcpy(imageData.get() + (static_cast<std::size_t>(to.x) * n + to.y) * pixelBytes,
                        before.data() + (static_cast<std::size_t>(r) * n + c) * pixelBytes, pixelBytes);
        }
    }
}

void Texture::rotateCW()
{
    // With n = 3, stored row 0, column 0 goes to row 0, column 2, and row 0, column 2 goes to row
    // 2, column 2.
    rotate([](int r, int c, int n) { return glm::ivec2(c, n - 1 - r); });
}

void Texture::rotateCCW()
{
    // Inverse of the mapping in rotateCW: with n = 3, row 0, column 2 returns to row 0, column 0.
    rotate([](int r, int c, int n) { return glm::ivec2(n - 1 - c, r); });
}

} // namespace quilm3d
