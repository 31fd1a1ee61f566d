/*
 * Draws a texture or shader output as a rectangle given in pixels. initGL loads the GL functions
 * and then creates the one quad that all blits share; simpleBlit prepares shader and texture and
 * lets blit place and draw it. The quad must exist before the first blit, and releaseBlitter needs
 * the GL context still current.
 */
#include "Blit.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include <cstdlib>

#include <SafeLog.h>
#include <quilm3d/GLFunctions.h>
#include <quilm3d/GLStartup.h>
#include <quilm3d/RenderTexture.h>
#include <quilm3d/Shader.h>
#include <quilm3d/ShaderCache.h>

namespace renderer {

namespace {

// Four positions, then four texture coordinates (not interleaved); drawn as a triangle strip.
constexpr float quadData[16] = {
    0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, // position, attribute 0
    0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, // texture coordinate, attribute 1
};

// Buffer first, vertex array second, as initBlitVBO returns them; 0 means nothing has been
// created.
std::pair<std::uint32_t, std::uint32_t> quad{0, 0};

} // namespace

void initGL()
{
    // No GL call can work before the functions are loaded, so a failure ends the process here.
    if (!quilm3d::initializeGlad()) {
        safelog::error("Failed to initialize custom GL context");
        std::exit(1);
    }
    safelog::info("Custom OpenGL context initialized");
    initBlitter();
}

std::pair<std::uint32_t, std::uint32_t> initBlitVBO()
{
    auto& f = quilm3d::gl();
    GLuint buffer = 0, vertexArray = 0;
    f.glGenVertexArrays(1, &vertexArray);
    f.glGenBuffers(1, &buffer);
    f.glBindVertexArray(vertexArray);
    f.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    f.glBufferData(GL_ARRAY_BUFFER, sizeof(quadData), quadData, GL_STATIC_DRAW);
    f.glEnableVertexAttribArray(0);
    f.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), reinterpret_cast<const void*>(0));
    f.glEnableVertexAttribArray(1);
    // The texture coordinates start after the four positions: 4 x 2 floats, so an offset of 8
    // floats or 32 bytes.
    f.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), reinterpret_cast<const void*>(8 * sizeof(float)));
    // The vertex array has recorded the buffer for both attributes, so neither has to stay bound.
    f.glBindVertexArray(0);
    f.glBindBuffer(GL_ARRAY_BUFFER, 0);
    return {buffer, vertexArray};
}

void initBlitter()
{
    quad = initBlitVBO();
}

void releaseBlitter()
{
    // Makes a second release, or one without an init, do nothing.
    if (quad.second == 0)
        return;
    auto& f = quilm3d::gl();
    f.glDeleteVertexArrays(1, &quad.second);
    f.glDeleteBuffers(1, &quad.first);
    quad = {0, 0};
}

// The caller must have made the shader current and bound its textures, since only the uniforms and
// draw state are set here.
void blit(const quilm3d::Shader& shader, glm::vec2 resolution, glm::vec2 position, glm::vec2 size)
{
    auto& f = quilm3d::gl();
    // Pixel units, origin top-left, y down.
    shader.setUniform("ortho", glm::ortho(0.0f, resolution.x, resolution.y, 0.0f));
    // Scales first, then moves: with size 144 x 144 at (10, 20), the quad's corner (1, 1) lands on
    // (154, 164).
    shader.setUniform("model", glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(position, 0.0f)), glm::vec3(size, 1.0f)));
    // The ortho matrix covers the whole target, so must the viewport: a smaller one left by an earlier
    // pass (a 144 x 144 icon) would squeeze the picture into a corner.
    f.glViewport(0, 0, GLsizei(resolution.x), GLsizei(resolution.y));
    f.glDisable(GL_DEPTH_TEST);
    f.glDepthMask(GL_FALSE);
    f.glBindVertexArray(quad.second);
    f.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    f.glBindVertexArray(0);
    // Depth writes and the depth test are switched on afterwards whatever they were before, so a
    // pass that wants them off must say so again.
    f.glDepthMask(GL_TRUE);
    f.glEnable(GL_DEPTH_TEST);
}

void simpleBlit(glm::vec2 resolution, const quilm3d::RenderTexture& texture, glm::vec2 position, glm::vec2 size)
{
    // Looked up on the first call and kept, so the shader must be available by then; otherwise the
    // process ends.
    static const quilm3d::Shader* const shader = quilm3d::getShader("blit");
    if (!shader)
        std::exit(1);
    shader->use();
    // Binding affects the active unit, so unit 0 is selected first.
    quilm3d::gl().glActiveTexture(GL_TEXTURE0);
    texture.bind();
    blit(*shader, resolution, position, size);
}

} // namespace renderer
