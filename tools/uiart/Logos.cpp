/*
 * Builds the two logos as stroke and fill shapes and pairs each with its file paths and inks. logo
 * draws the mark at the left, then walks through the name, looks up each capital in letters and
 * moves its strokes into place with translated. Each drawing is made once and listed twice, so the
 * light and dark files differ only in colour.
 */
#include "Logos.h"

#include <array>
#include <cstdio>
#include <map>
#include <stdexcept>

namespace {

// Capitals in a 16 x 28 cell, drawn with a 4-px stroke.
const std::map<char, std::vector<std::string>>& letters()
{
    // Holds just the capitals the two names use; a new name may need new entries, or logo throws.
    static const std::map<char, std::vector<std::string>> strokes = {
        {'A', {R"(path d="M0 28L8 0l8 28M3 18.5h10")"}},
        {'E', {R"(path d="M16 0H0v28h16M0 14h12")"}},
        {'I', {R"(path d="M8 0v28")"}},
        {'L', {R"(path d="M0 0v28h16")"}},
        {'N', {R"(path d="M0 28V0l16 28V0")"}},
        {'O', {R"(ellipse cx="8" cy="14" rx="8" ry="14")"}},
        {'Q', {R"(ellipse cx="8" cy="14" rx="8" ry="14")", R"(path d="M10 21l7 8")"}},
        {'R', {R"(path d="M0 28V0h8C17.5 0 17.5 15 8 15H0M8 15l8 13")"}},
        {'T', {R"(path d="M0 0h16M8 0v28")"}},
        {'U', {R"(path d="M0 0v19C0 30.5 16 30.5 16 19V0")"}},
        {'V', {R"(path d="M0 0l8 28 8-28")"}},
        {'X', {R"(path d="M0 0l16 28M16 0L0 28")"}},
    };
    return strokes;
}

std::string translated(const std::string& element, double x, double y)
{
    // The transform goes in right after the tag name, so an element needs a space there: path
    // d="..." becomes path transform="translate(66 17.5)" d="...".
    const std::size_t space = element.find(' ');
    char offset[64];
    std::snprintf(offset, sizeof offset, " transform=\"translate(%g %g)\"", x, y);
    return element.substr(0, space) + offset + element.substr(space);
}

Drawing logo(const std::string& name, int width, int height, double advance)
{
    Drawing drawing{width, height, {}};
    // The mark: a UV sheet with three islands, 48 x 48, centred on the height.
    const double markY = (height - 48) / 2.0;
    char mark[160];
    // The 3-px stroke straddles the outline, so a 45-px square inset by 1.5 covers exactly 48 px,
    // from x 4 to 52.
    std::snprintf(mark, sizeof mark, R"(rect x="5.5" y="%g" width="45" height="45" rx="4")", markY + 1.5);
    drawing.shapes.push_back(stroke(mark, 3));
    // Here x is a position in the drawing, while y counts from the top of the mark.
    for (const auto& [x, y, w, h] : {std::array{12.0, 8.0, 14.0, 12.0}, {30.0, 8.0, 14.0, 20.0}, {12.0, 26.0, 14.0, 16.0}}) {
        char island[160];
        std::snprintf(island, sizeof island, R"(rect x="%g" y="%g" width="%g" height="%g" rx="2")", x, markY + y, w, h);
        drawing.shapes.push_back(fill(island));
    }
    const double textY = (height - 28) / 2.0;
    double x = 66;
    for (char c : name) {
        const auto found = letters().find(c);
        if (found == letters().end())
            throw std::logic_error(std::string("no stroke letter ") + c);
        for (const std::string& element : found->second)
            drawing.shapes.push_back(stroke(translated(element, x, textY), 4));
        // Cells are 16 wide, so an advance of 24 leaves 8 between them. The eighth letter of
        // TARVOLEX starts at 66 + 7 * 22 = 220 and its cell ends at 236, inside the 256 width.
        x += advance;
    }
    return drawing;
}

} // namespace

std::vector<LogoFile> logoFiles()
{
    const Drawing quennix = logo("QUENNIX", 256, 63, 24);
    const Drawing tarvolex = logo("TARVOLEX", 256, 72, 22);
    return {
        {{"art-sources/Quennix_Logo_light.svg", quennix, "#ffffff", "#ffffff"}, "ui-graphics/Quennix_Logo_light.png"},
        {{"art-sources/Quennix_Logo_dark.svg", quennix, "#476a7d", "#476a7d"}, "ui-graphics/Quennix_Logo_dark.png"},
        {{"art-sources/Tarvolex_Logo_light.svg", tarvolex, "#ffffff", "#ffffff"}, "ui-graphics/Tarvolex_Logo_light.png"},
        {{"art-sources/Tarvolex_Logo_dark.svg", tarvolex, "#cb8a08", "#cb8a08"}, "ui-graphics/Tarvolex_Logo_dark.png"},
    };
}
