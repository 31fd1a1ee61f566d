/*
 * Makes test images without touching the disk: patternPixels produces the raw bytes and encodePng
 * turns such bytes into a PNG.
 */
#include "PngFixture.h"

#include <stb_image_write.h>

namespace gltest {

std::vector<std::uint8_t> encodePng(int width, int height, int channels, const std::vector<std::uint8_t>& pixels)
{
    std::vector<std::uint8_t> file;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            // Appending lets the file build up correctly however many pieces the encoder delivers.
            auto* out = static_cast<std::vector<std::uint8_t>*>(context);
            const auto* bytes = static_cast<const std::uint8_t*>(data);
            out->insert(out->end(), bytes, bytes + size);
        },
        &file, width, height, channels, pixels.data(), width * channels);
    return file;
}

std::vector<std::uint8_t> patternPixels(int width, int height, int channels)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * channels));
    // Gives 10, 17, 24 and so on, wrapping from 255 at index 35 to 6 at index 36. As 7 and 256
    // share no factor, values repeat only after 256 bytes.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>(10 + i * 7);
    return pixels;
}

} // namespace gltest
