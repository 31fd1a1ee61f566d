/*
 * Builds the window icon as a 256 x 256 drawing in two inks and pairs its SVG path with a PNG
 * path.
 */
#include "AppIcon.h"

LogoFile appIcon()
{
    Drawing drawing{256, 256, {}};
    // The tile goes first because SVG paints in document order; added later, it would cover the
    // mark.
    drawing.shapes.push_back(fill(R"(rect x="8" y="8" width="240" height="240" rx="48")", Ink::Second));
    // The logo's mark scaled up: the UV sheet and its three islands.
    drawing.shapes.push_back(stroke(R"(rect x="40" y="40" width="176" height="176" rx="14")", 12));
    drawing.shapes.push_back(fill(R"(rect x="65" y="65" width="55" height="47" rx="8")"));
    drawing.shapes.push_back(fill(R"(rect x="136" y="65" width="55" height="78" rx="8")"));
    drawing.shapes.push_back(fill(R"(rect x="65" y="136" width="55" height="63" rx="8")"));
    return {{"art-sources/Quennix.svg", drawing, "#ffffff", "#476a7d"}, "ui-graphics/Quennix.png"};
}
