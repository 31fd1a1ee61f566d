#include "SSAO.h"

#include "NoiseTexture.h"
#include "SSAOKernel.h"

namespace renderer {

namespace {

using namespace quilm3d;

std::unique_ptr<RenderTexture> floatTarget(int samples, glm::ivec2 size, InternalFormat format)
{
    return std::make_unique<RenderTexture>(samples, size, RenderTextureTarget::Texture2D, format, DataType::Float, false);
}

std::unique_ptr<Framebuffer> singleChannelTarget(int samples, glm::ivec2 size)
{
    auto buffer = std::make_unique<Framebuffer>(samples, size);
    buffer->attachColorTexture(0, floatTarget(samples, size, InternalFormat::R16F));
    buffer->finalize();
    return buffer;
}

} // namespace

void SSAO::initialize(int width, int height, int samples)
{
    const glm::ivec2 size(width, height);
    geometryBuffer = std::make_unique<Framebuffer>(samples, size);
    geometryBuffer->attachRenderBuffer();
    geometryBuffer->attachColorTexture(0, floatTarget(samples, size, InternalFormat::RGBA16F)); // view-space position
    geometryBuffer->attachColorTexture(1, floatTarget(samples, size, InternalFormat::RGBA16F)); // view-space normal
    geometryBuffer->finalize();
    colorBuffer = singleChannelTarget(samples, size);
    colorBlurBuffer = singleChannelTarget(samples, size);
    noiseTexture = generateFloatNoiseTexture(4, 4);
}

void SSAO::resize(int width, int height)
{
    for (const auto& buffer : {geometryBuffer.get(), colorBuffer.get(), colorBlurBuffer.get()})
        if (buffer)
            buffer->resize({width, height});
}

std::vector<glm::vec3> SSAO::getSSAOKernel() const
{
    return makeSSAOKernel();
}

void SSAO::bindGeometryBuffer() const
{
    geometryBuffer->bind();
}

void SSAO::bindColorBuffer() const
{
    colorBuffer->bind();
}

void SSAO::bindColorBlurBuffer() const
{
    colorBlurBuffer->bind();
}

glm::vec2 SSAO::getRadiusAndBias() const
{
    return radiusAndBias.load();
}

void SSAO::setRadiusAndBias(glm::vec2 value) const
{
    radiusAndBias.exchange(value);
}

} // namespace renderer
