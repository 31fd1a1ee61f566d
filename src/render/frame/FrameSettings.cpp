/*
 * Keeps the viewport's settings in module variables that the frame reads while drawing, and paints
 * the background from two of them. The setters only store, so a change shows when the next frame
 * is drawn. No lock guards the values, so setters and drawing must share a thread.
 */
#include "FrameState.h"
#include "ViewportFrame.h"

#include <quilm3d/ShaderCache.h>

#include <Blit.h>

#include <algorithm>

namespace gl {

glm::vec4 bgColorCenter{0.f, 0.5f, 0.25f, 1.f};
glm::vec4 bgColorBorder{0.f, 0.f, 0.f, 1.f};

std::int32_t marginTop = 0;
std::int32_t marginRight = 0;
std::int32_t marginBottom = 0;
std::int32_t marginLeft = 0;

bool antiAliasGeo = true;
bool antiAliasUV = true;

void setBackgroundColors(const glm::vec4& center, const glm::vec4& border)
{
    bgColorCenter = center;
    bgColorBorder = border;
}

void fillBackgroundGradient(glm::vec2 resolution, const glm::vec2& position, glm::vec2 size)
{
    const quilm3d::Shader* shader = quilm3d::getShader("radialGradient");
    if (!shader)
        return;
    shader->use();
    shader->setUniform("colorCenter", bgColorCenter);
    shader->setUniform("colorBorder", bgColorBorder);
    shader->setUniform("resolution", resolution);
    renderer::blit(*shader, resolution, position, size);
}

void setViewportMargins(std::int32_t top, std::int32_t right, std::int32_t bottom, std::int32_t left)
{
    // A negative margin would make the view larger than the item: width 800 with a left margin of
    // -5 gives 805. Margins that are too large pass, and render limits the view size to 0.
    marginTop = std::max(top, 0);
    marginRight = std::max(right, 0);
    marginBottom = std::max(bottom, 0);
    marginLeft = std::max(left, 0);
}

void getViewportMargins(std::int32_t& top, std::int32_t& right, std::int32_t& bottom, std::int32_t& left)
{
    top = marginTop;
    right = marginRight;
    bottom = marginBottom;
    left = marginLeft;
}

void setAntiAliasing(bool geometry, bool uv)
{
    antiAliasGeo = geometry;
    antiAliasUV = uv;
}

std::pair<bool, bool> getAntiAliasing()
{
    return {antiAliasGeo, antiAliasUV};
}

} // namespace gl
