#include "Upgrade.h"

#include <cstdio>

LogoFile upgradeArt()
{
    Drawing drawing{225, 333, {}};
    // A cube in wireframe with a seam along its top edges.
    drawing.shapes.push_back(stroke(R"(path d="M62 55L112 30 162 55 162 115 112 140 62 115Z")", 3, Ink::Second));
    drawing.shapes.push_back(stroke(R"(path d="M112 80V140")", 3, Ink::Second));
    drawing.shapes.push_back(stroke(R"(path d="M62 55L112 80 162 55")", 5));
    // The arrow down to the unfolded result.
    drawing.shapes.push_back(stroke(R"(path d="M112 158V200M98 186l14 14 14-14")", 4));
    // The cube's net: a row of four faces with one above and one below the second.
    const double cells[][2] = {{44.5, 252}, {78.5, 252}, {112.5, 252}, {146.5, 252}, {78.5, 218}, {78.5, 286}};
    for (const auto& [x, y] : cells) {
        char face[128];
        std::snprintf(face, sizeof face, R"(rect x="%g" y="%g" width="30" height="30" rx="3")", x + 2, y + 2);
        drawing.shapes.push_back(fill(face, x == 78.5 && y == 252 ? Ink::Main : Ink::Second));
    }
    return {{"art-sources/call_to_upgrade.svg", drawing, "#cb8a08", "#8a9bb0"}, "ui-graphics/call_to_upgrade.png"};
}
