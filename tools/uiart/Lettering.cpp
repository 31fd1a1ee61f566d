/*
 * Turns a line of text into a single filled SVG path. lettering loads the font, maps the text to
 * glyphs, sets their outlines side by side on the baseline and passes the joined outline to
 * pathData, which writes every number through point and coordinate. A font that cannot be loaded
 * ends in an exception.
 */
#include "Lettering.h"

#include <cstdio>
#include <stdexcept>

#include <QPainterPath>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <QVector>

namespace {

// Two decimals are finer than a pixel at any size the art is shown; trailing zeros are dropped.
std::string coordinate(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string out = text;
    // The search for the last non-zero stops at the decimal point, so whole digits survive: 100.00
    // becomes "100." and then "100", 2.50 becomes "2.5".
    out.erase(out.find_last_not_of('0') + 1);
    if (out.back() == '.')
        out.pop_back();
    // A tiny negative such as -0.001 prints as "-0.00" and is down to "-0" by here.
    return out == "-0" ? "0" : out;
}

std::string point(const QPointF& at)
{
    return coordinate(at.x()) + " " + coordinate(at.y());
}

// SVG path data of an outline made of moves, lines and cubic curves; every contour is closed.
std::string pathData(const QPainterPath& outline)
{
    std::string data;
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element element = outline.elementAt(i);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            // Each later move first closes the contour before it; the last contour gets its Z at
            // the return.
            data += data.empty() ? "M" : "ZM";
            data += point(element);
            break;
        case QPainterPath::LineToElement:
            data += 'L';
            data += point(element);
            break;
        case QPainterPath::CurveToElement:
            data += 'C';
            data += point(element);
            // Qt stores a cubic as three elements: this one is the first control point, the next
            // two are the second control point and the end.
            for (int k = 1; k <= 2; ++k) {
                data += ' ';
                data += point(outline.elementAt(i + k));
            }
            i += 2;
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    // Text without outlines, such as a lone space, gives an empty string instead of a stray Z.
    return data.empty() ? data : data + "Z";
}

} // namespace

Shape lettering(const std::string& fontFile, const std::string& text, double pixelSize, double centreX,
                double baselineY, Ink ink)
{
    // Unhinted outlines: the same shapes at every size and on every machine.
    const QRawFont font(QString::fromStdString(fontFile), pixelSize, QFont::PreferNoHinting);
    if (!font.isValid())
        throw std::runtime_error("cannot read the font " + fontFile);
    const QVector<quint32> glyphs = font.glyphIndexesForString(QString::fromStdString(text));
    const QVector<QPointF> advances =
        font.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances | QRawFont::UseDesignMetrics);
    double width = 0;
    for (const QPointF& advance : advances)
        width += advance.x();
    QPainterPath outline;
    // Three glyphs advancing 10 each around centreX 50 make a width of 30 and start at 35.
    double x = centreX - width / 2;
    for (int i = 0; i < glyphs.size(); ++i) {
        outline.addPath(font.pathForGlyph(glyphs[i]).translated(x, baselineY));
        x += advances[i].x();
    }
    return fill("path d=\"" + pathData(outline) + "\"", ink);
}

std::string robotoMedium()
{
    return UIART_FONT_FOLDER "/Roboto-Medium.ttf";
}

std::string robotoRegular()
{
    return UIART_FONT_FOLDER "/Roboto-Regular.ttf";
}
