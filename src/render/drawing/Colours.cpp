/*
 * Holds the theme colours with their start values until a setter replaces them; line and selection
 * colours are read at each draw, while stretch colours are written into the meshes when stretch is
 * computed.
 */
#include "Colours.h"

namespace gl {

glm::vec4 uvLineColor{1.f, 1.f, 1.f, 1.f};
glm::vec4 uvGuideColor{1.f, 1.f, 0.f, 1.f};
glm::vec4 seamColor{0.f, 1.f, 0.f, 1.f};
glm::vec4 wireframeColor{0.f, 0.f, 0.f, 1.f};
glm::vec4 hoverColor{1.f, 0.7f, 0.4f, 0.5f};
// At weight 0.8 a white surface turns to (1, 0.76, 0.52).
glm::vec4 selectionColor{1.f, 0.7f, 0.4f, 0.8f};
glm::vec4 selectHoverColor{1.f, 0.7f, 0.4f, 1.f};
// Stretch 0.25 gives the mean of this and the middle colour, (0.51, 0.48, 0.59).
glm::vec4 minStretchColor{0.31f, 0.38f, 0.49f, 1.f};
glm::vec4 midStretchColor{0.71f, 0.58f, 0.69f, 1.f};
glm::vec4 maxStretchColor{1.f, 0.f, 0.f, 1.f};

void setUVLineColor(const glm::vec4& colour) { uvLineColor = colour; }
void setUVGuideColor(const glm::vec4& colour) { uvGuideColor = colour; }
void setSeamColor(const glm::vec4& colour) { seamColor = colour; }
void setWireframeColor(const glm::vec4& colour) { wireframeColor = colour; }
void setHoverColor(const glm::vec4& colour) { hoverColor = colour; }
void setSelectionColor(const glm::vec4& colour) { selectionColor = colour; }
void setSelectHoverColor(const glm::vec4& colour) { selectHoverColor = colour; }
void setMinStretchColor(const glm::vec4& colour) { minStretchColor = colour; }
void setMidStretchColor(const glm::vec4& colour) { midStretchColor = colour; }
void setMaxStretchColor(const glm::vec4& colour) { maxStretchColor = colour; }

} // namespace gl
