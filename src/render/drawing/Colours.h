#pragma once

#include <glm/vec4.hpp>

// The theme colours of the drawing passes (RGBA, 0..1). A tint's alpha is its weight: the solid passes
// compute mix(c, c * tint.rgb, tint.a). The setters only store; none schedules a frame.
namespace gl {

extern glm::vec4 uvLineColor;
extern glm::vec4 uvGuideColor;
extern glm::vec4 seamColor;
extern glm::vec4 wireframeColor;
extern glm::vec4 hoverColor; // stored for the theme; nothing marks an object as hovered
extern glm::vec4 selectionColor;
extern glm::vec4 selectHoverColor; // likewise only stored
extern glm::vec4 minStretchColor;
extern glm::vec4 midStretchColor;
extern glm::vec4 maxStretchColor;

void setUVLineColor(const glm::vec4& colour);
void setUVGuideColor(const glm::vec4& colour);
void setSeamColor(const glm::vec4& colour);
void setWireframeColor(const glm::vec4& colour);
void setHoverColor(const glm::vec4& colour);
void setSelectionColor(const glm::vec4& colour);
void setSelectHoverColor(const glm::vec4& colour);
void setMinStretchColor(const glm::vec4& colour);
void setMidStretchColor(const glm::vec4& colour);
void setMaxStretchColor(const glm::vec4& colour);

} // namespace gl
