// A drawing of the interface's art: basic SVG Tiny 1.2 shapes (paths without arcs, rects, circles,
// ellipses) with explicit paint, written as a standalone SVG file.
#pragma once

#include <string>
#include <vector>

// Which of a drawing's two inks a shape takes: most drawings use only the first.
enum class Ink { Main, Second };

struct Shape {
    std::string element;  // element name and geometry attributes, e.g. R"(circle cx="12" cy="12" r="3")"
    bool filled = false;  // filled with the ink; otherwise stroked with it
    Ink ink = Ink::Main;
    double strokeWidth = 2;
};

struct Drawing {
    int width = 24;
    int height = 24;
    std::vector<Shape> shapes;
};

// The SVG text of a drawing in the given inks ("#rrggbb"). Same input, same bytes.
std::string svgText(const Drawing& drawing, const std::string& mainInk, const std::string& secondInk);

// Convenience makers for the drawings' tables.
Shape stroke(std::string element, double width = 2, Ink ink = Ink::Main);
Shape fill(std::string element, Ink ink = Ink::Main);
