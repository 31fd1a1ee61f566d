// Writes the interface's art into an assets folder (argument 1): the icons and the start backdrop as
// SVG Tiny 1.2, the SVG sources of the logos, the first-run slides and the upgrade picture under
// art-sources/ and their PNGs rendered with QSvgRenderer, and the window icon the same way.
// Same program, same bytes.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "AppIcon.h"
#include "Logos.h"
#include "Slides.h"
#include "Upgrade.h"

namespace {

void writeText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void renderPng(const std::string& svg, int width, int height, const std::filesystem::path& path)
{
    QSvgRenderer renderer(QByteArray::fromStdString(svg));
    if (!renderer.isValid())
        throw std::runtime_error("invalid SVG for " + path.string());
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    std::filesystem::create_directories(path.parent_path());
    if (!image.save(QString::fromStdString(path.string()), "PNG"))
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: uiart <assets folder>\n");
        return 2;
    }
    // Rendering needs no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    const std::filesystem::path assets = argv[1];
    try {
        for (const ArtFile& file : iconFiles())
            writeText(assets / file.path, svgText(file.drawing, file.mainInk, file.secondInk));
        std::vector<LogoFile> rendered = logoFiles();
        for (LogoFile& slide : slideFiles())
            rendered.push_back(std::move(slide));
        rendered.push_back(upgradeArt());
        rendered.push_back(appIcon());
        for (const LogoFile& logo : rendered) {
            const std::string svg = svgText(logo.source.drawing, logo.source.mainInk, logo.source.secondInk);
            writeText(assets / logo.source.path, svg);
            renderPng(svg, logo.source.drawing.width, logo.source.drawing.height, assets / logo.png);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "uiart: %s\n", e.what());
        return 1;
    }
    return 0;
}
