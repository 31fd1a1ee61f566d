#include "Slides.h"

#include <cstdio>
#include <string>

namespace {

constexpr int width = 546;
constexpr int height = 324;

std::string format(const char* pattern, double a, double b, double c, double d)
{
    char text[200];
    std::snprintf(text, sizeof text, pattern, a, b, c, d);
    return text;
}

std::string rect(double x, double y, double w, double h)
{
    return format(R"(rect x="%g" y="%g" width="%g" height="%g" rx="4")", x, y, w, h);
}

// The slide's ground: the second ink over the whole area, the drawing in the main ink above it.
Drawing slide(std::vector<Shape> shapes)
{
    Drawing drawing{width, height, {fill(R"(rect x="0" y="0" width="546" height="324")", Ink::Second)}};
    drawing.shapes.insert(drawing.shapes.end(), shapes.begin(), shapes.end());
    return drawing;
}

// A UV sheet with islands; `packed` fills it tightly, otherwise the islands lie scattered.
std::vector<Shape> sheet(double x, double y, double size, bool packed)
{
    std::vector<Shape> shapes = {stroke(rect(x, y, size, size), 4)};
    const double u = size / 12;
    struct Island { double x, y, w, h; };
    const std::vector<Island> islands = packed
        ? std::vector<Island>{{1, 1, 5, 6}, {6.5, 1, 4.5, 3.5}, {6.5, 5, 4.5, 2}, {1, 7.5, 3, 3.5}, {4.5, 7.5, 6.5, 3.5}}
        : std::vector<Island>{{1.5, 2, 3, 3}, {7, 1, 2.5, 4}, {2, 8, 4, 2.5}, {8, 7, 2, 3}, {5, 5, 1.5, 1.5}};
    for (const Island& island : islands)
        shapes.push_back(fill(rect(x + island.x * u, y + island.y * u, island.w * u, island.h * u)));
    return shapes;
}

// A cube in a simple oblique view: front face at (x, y) with edge s, depth going up and right.
std::vector<Shape> cube(double x, double y, double s)
{
    const double d = s / 2.5;
    return {
        stroke(format(R"(rect x="%g" y="%g" width="%g" height="%g")", x, y, s, s), 4),
        stroke(format(R"(path d="M%g %gl%g %g)", x, y, d, -d) + format(R"(h%gl%g %g")", s, -d, d, 0), 4),
        stroke(format(R"(path d="M%g %gl%g %g)", x + s, y + s, d, -d) + format(R"(V%g")", y - d, 0, 0, 0), 4),
    };
}

void append(std::vector<Shape>& to, const std::vector<Shape>& shapes)
{
    to.insert(to.end(), shapes.begin(), shapes.end());
}

// 1: the welcome, a scattered sheet becoming a packed one.
Drawing welcome()
{
    std::vector<Shape> shapes;
    append(shapes, sheet(93, 72, 180, false));
    shapes.push_back(stroke(R"(path d="M293 162h48M327 148l14 14-14 14")", 5));
    append(shapes, sheet(361, 72, 180 - 88, true));
    return slide(shapes);
}

// 2: a model dropped on the window, and the "+" that opens one.
Drawing import()
{
    std::vector<Shape> shapes;
    shapes.push_back(stroke(R"(rect x="173" y="48" width="200" height="228" rx="10")", 4));
    append(shapes, cube(228, 134, 76));
    shapes.push_back(stroke(R"(path d="M273 20v60M255 62l18 18 18-18")", 5));
    shapes.push_back(stroke(R"(circle cx="446" cy="162" r="34")", 4));
    shapes.push_back(stroke(R"(path d="M446 144v36M428 162h36")", 5));
    return slide(shapes);
}

// 3: option rows above the pack button, and the packed result.
Drawing pack()
{
    std::vector<Shape> shapes;
    for (int row = 0; row < 4; ++row) {
        const double y = 60 + row * 36;
        shapes.push_back(stroke(format(R"(path d="M70 %gh90")", y, 0, 0, 0), 4));
        shapes.push_back(stroke(format(R"(rect x="180" y="%g" width="60" height="20" rx="4")", y - 10, 0, 0, 0), 3));
    }
    shapes.push_back(fill(R"(rect x="70" y="220" width="170" height="44" rx="6")"));
    shapes.push_back(stroke(R"(path d="M288 162h40M316 150l12 12-12 12")", 5));
    append(shapes, sheet(356, 72, 180, true));
    return slide(shapes);
}

// 4: the 3D view and the UV view, swapped by the toggle.
Drawing preview()
{
    std::vector<Shape> shapes;
    append(shapes, cube(80, 130, 110));
    shapes.push_back(stroke(R"(path d="M250 140h50M290 130l10 10-10 10M300 184h-50M260 174l-10 10 10 10")", 4));
    append(shapes, sheet(336, 72, 180, true));
    shapes.push_back(stroke(R"(rect x="456" y="272" width="72" height="36" rx="18")", 3));
    shapes.push_back(fill(R"(circle cx="510" cy="290" r="12")"));
    return slide(shapes);
}

// 5: a packed sheet with a check mark, on its way out.
Drawing done()
{
    std::vector<Shape> shapes;
    append(shapes, sheet(130, 72, 180, true));
    shapes.push_back(stroke(R"(circle cx="404" cy="162" r="56")", 5));
    shapes.push_back(stroke(R"(path d="M376 164l20 20 36-40")", 8));
    return slide(shapes);
}

} // namespace

std::vector<LogoFile> slideFiles()
{
    const std::string accent = "#6741d9";
    const std::string ground = "#222222";
    std::vector<LogoFile> files;
    const std::vector<Drawing> drawings = {welcome(), import(), pack(), preview(), done()};
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        const std::string name = "Onboarding_Slide_0" + std::to_string(i + 1);
        files.push_back({{"art-sources/" + name + ".svg", drawings[i], accent, ground}, "ui-graphics/" + name + ".png"});
    }
    return files;
}
