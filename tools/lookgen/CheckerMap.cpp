/*
 * Paints the checker image pixel by pixel. Each pixel is split into a cell and a position inside
 * that cell; the cell picks hue, brightness and label, and the position decides whether a line,
 * the border or ink covers it. The layers are applied in that order, so label and corner mark stay
 * undimmed.
 */
#include "CheckerMap.h"

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "BitmapFont.h"

namespace {

constexpr int cellSize = checkerSize / checkerCells;
constexpr int labelScale = 5;
constexpr int labelGap = 5;
constexpr int cornerMark = 28;

glm::vec3 hsv(float hue, float saturation, float value)
{
    // Hue 0 gives k = (3, 1, 1), which clamps to (1, 0, 0), pure red.
    const glm::vec3 k = glm::abs(glm::fract(glm::vec3(hue) + glm::vec3(1.0f, 2.0f / 3.0f, 1.0f / 3.0f)) * 6.0f - 3.0f);
    return value * glm::mix(glm::vec3(1.0f), glm::clamp(k - 1.0f, 0.0f, 1.0f), saturation);
}

// Whether pixel (x, y) of a cell, measured from its top-left corner, is part of its two-glyph label.
bool labelPixel(char first, char second, int x, int y)
{
    const int labelWidth = (2 * glyphWidth) * labelScale + labelGap;
    const int labelHeight = glyphHeight * labelScale;
    const int left = (cellSize - labelWidth) / 2;
    const int top = (cellSize - labelHeight) / 2;
    // With 128-pixel cells the label is 55 x 35 and starts at (36, 46): first glyph at x 36 to 60,
    // second at 66 to 90.
    const int lx = x - left;
    const int ly = y - top;
    // Negative offsets must go before the division, which rounds towards zero and would turn -1
    // into glyph column 0.
    if (lx < 0 || ly < 0 || ly >= labelHeight)
        return false;
    const int glyphSpan = glyphWidth * labelScale;
    if (lx < glyphSpan)
        return glyphPixel(glyphOf(first), lx / labelScale, ly / labelScale);
    const int sx = lx - glyphSpan - labelGap;
    return sx >= 0 && sx < glyphSpan && glyphPixel(glyphOf(second), sx / labelScale, ly / labelScale);
}

} // namespace

Raster renderCheckerMap()
{
    Raster image(checkerSize, checkerSize, 3);
    for (int y = 0; y < checkerSize; ++y) {
        for (int x = 0; x < checkerSize; ++x) {
            const int column = x / cellSize;
            const int row = y / cellSize;
            const int cx = x % cellSize;
            const int cy = y % cellSize;
            const bool light = (column + row) % 2 == 0;
            // The factors 5 and 3 share no divisor with 8, so each row and each column shows all
            // eight hues once.
            const float hue = float((column * 5 + row * 3) % checkerCells) / checkerCells;
            glm::vec3 colour = light ? hsv(hue, 0.32f, 0.93f) : hsv(hue, 0.55f, 0.58f);
            const glm::vec3 ink = light ? glm::vec3(0.14f) : glm::vec3(0.97f);

            if (cx % (cellSize / 4) == 0 || cx % (cellSize / 4) == cellSize / 4 - 1 || cy % (cellSize / 4) == 0 ||
                cy % (cellSize / 4) == cellSize / 4 - 1)
                colour *= 0.9f; // faint quarter lines show stretch inside a cell
            if (cx < 2 || cx >= cellSize - 2 || cy < 2 || cy >= cellSize - 2)
                colour *= 0.55f;
            const char letter = char('A' + column);
            // Row 0 is the top of the image and gets '8'; row 7 gets '1'.
            const char digit = char('1' + (checkerCells - 1 - row));
            if (labelPixel(letter, digit, cx, cy) || (cx >= 4 && cy >= 4 && (cx - 4) + (cy - 4) < cornerMark))
                colour = ink;
            image.set(x, y, glm::vec4(colour, 1.0f));
        }
    }
    return image;
}
