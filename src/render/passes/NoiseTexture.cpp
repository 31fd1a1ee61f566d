/*
 * Builds noise on the CPU as a float array and uploads it as a small tiling texture.
 */
#include "NoiseTexture.h"

#include "SeededRandom.h"

namespace renderer {

std::vector<float> floatNoiseValues(int width, int height)
{
    SeededRandom random;
    std::vector<float> values;
    values.reserve(std::size_t(width) * height * 3);
    for (int i = 0; i < width * height; ++i) {
        // Separate statements fix the draw order: x takes the first number of a pair, y the
        // second. Seed 1 yields 48271 first, so the first x is 48270 / 2^31, about 0.0000225.
        const float x = random.next();
        const float y = random.next();
        values.insert(values.end(), {x, y, 0.0f});
    }
    return values;
}

std::unique_ptr<quilm3d::RenderTexture> generateFloatNoiseTexture(int width, int height)
{
    using namespace quilm3d;
    const std::vector<float> values = floatNoiseValues(width, height);
    // Only a view into values, which has to outlive both uses of the pointer below.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(values.data());
    auto texture = std::make_unique<RenderTexture>(bytes, glm::ivec2(width, height), RenderTextureTarget::Texture2D,
                                                   InternalFormat::RGB32F, DataType::Float, false);
    texture->bind();
    texture->updateTexturaData(bytes);
    texture->setTextureWrap(WrapMode::Repeat, WrapMode::Repeat, WrapMode::Repeat);
    texture->setTextureFilter(TextureFilter::Nearest, TextureFilter::Nearest);
    return texture;
}

} // namespace renderer
