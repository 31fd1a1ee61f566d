/*
 * Writes a drawing as SVG by joining strings: a header sized from the canvas, one element per
 * shape in paint order, and the closing tag.
 */
#include "Drawing.h"

#include <cstdio>

namespace {

std::string number(double value)
{
    // %g drops trailing zeros, so 2 is written as 2 and 1.5 as 1.5.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

std::string svgText(const Drawing& drawing, const std::string& mainInk, const std::string& secondInk)
{
    const std::string w = std::to_string(drawing.width), h = std::to_string(drawing.height);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" baseProfile=\"tiny\" width=\"" +
                      w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
    for (const Shape& shape : drawing.shapes) {
        const std::string& ink = shape.ink == Ink::Main ? mainInk : secondInk;
        // The element text is pasted in unescaped, so it must be a valid name with attributes and
        // carry no angle brackets.
        svg += "  <" + shape.element;
        if (shape.filled)
            svg += " fill=\"" + ink + "\" stroke=\"none\"";
        else
            svg += " fill=\"none\" stroke=\"" + ink + "\" stroke-width=\"" + number(shape.strokeWidth) +
                   "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
        svg += "/>\n";
    }
    svg += "</svg>\n";
    return svg;
}

Shape stroke(std::string element, double width, Ink ink)
{
    return Shape{std::move(element), false, ink, width};
}

Shape fill(std::string element, Ink ink)
{
    // The width of 0 is never written, since svgText gives filled shapes no stroke width.
    return Shape{std::move(element), true, ink, 0};
}
