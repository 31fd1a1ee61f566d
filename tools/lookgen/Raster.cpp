/*
 * Provides the pixel store, colour curves, supersampling and PNG output behind the image
 * renderers. Colours stay floating point until Raster::set quantises them, and writePng encodes
 * the finished pixels in memory before it touches the disk.
 */
#include "Raster.h"

#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>

#include <glm/common.hpp>
#include <glm/exponential.hpp>

#include <stb_image_write.h>

void Raster::set(int x, int y, const glm::vec4& colour)
{
    // x and y must lie inside the image. The cast to size_t comes first so that the offset is
    // computed in the wide type.
    std::uint8_t* p = &pixels[(std::size_t(y) * width + x) * channels];
    for (int c = 0; c < channels && c < 4; ++c)
        p[c] = toByte(colour[c]);
}

std::uint8_t toByte(float value)
{
    const float clamped = glm::clamp(value, 0.0f, 1.0f);
    // For example, 0.5 becomes 127.5, then 128 after adding the half and taking the floor.
    return static_cast<std::uint8_t>(std::floor(clamped * 255.0f + 0.5f));
}

glm::vec3 toDisplay(const glm::vec3& linear)
{
    // Clamping comes first because pow of a negative number is not a number.
    return glm::pow(glm::clamp(linear, 0.0f, 1.0f), glm::vec3(1.0f / 2.2f));
}

glm::vec3 toLinear(const glm::vec3& display)
{
    return glm::pow(display, glm::vec3(2.2f));
}

Raster renderSupersampled(int size, int n, const std::function<glm::vec4(float, float)>& shade)
{
    Raster image(size, size, 4);
    const float pixel = 2.0f / size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            glm::vec3 colourSum(0.0f);
            float alphaSum = 0.0f;
            for (int sy = 0; sy < n; ++sy) {
                for (int sx = 0; sx < n; ++sx) {
                    const float px = -1.0f + (x + (sx + 0.5f) / n) * pixel;
                    const float py = 1.0f - (y + (sy + 0.5f) / n) * pixel;
                    const glm::vec4 c = shade(px, py);
                    // Weighting by alpha keeps transparent samples from darkening edges: one
                    // opaque red and one clear sample average to pure red at alpha 0.5.
                    colourSum += glm::vec3(c) * c.a;
                    alphaSum += c.a;
                }
            }
            const glm::vec3 colour = alphaSum > 0.0f ? colourSum / alphaSum : glm::vec3(0.0f);
            image.set(x, y, glm::vec4(colour, alphaSum / float(n * n)));
        }
    }
    return image;
}

namespace {

void appendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<char>*>(context);
    const char* bytes = static_cast<const char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

void writePng(const Raster& image, const std::filesystem::path& path)
{
    // These are process-wide settings of the PNG library. The -1 lets it choose a filter for each
    // row.
    stbi_write_png_compression_level = 9;
    stbi_write_force_png_filter = -1;
    std::vector<char> encoded;
    // Encoding comes before the file is opened, so a failure here leaves an existing file
    // untouched.
    if (!stbi_write_png_to_func(appendBytes, &encoded, image.width, image.height, image.channels,
                                image.pixels.data(), image.width * image.channels))
        throw std::runtime_error("cannot encode " + path.string());
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(encoded.data(), std::streamsize(encoded.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

float SeededRandom::next01()
{
    // The 64-bit state holds the full product before the modulo. It never becomes 0, where the
    // sequence would stick.
    state = state * 48271u % 2147483647u;
    return float(state - 1) / 2147483648.0f;
}
