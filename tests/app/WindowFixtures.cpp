/*
 * Supplies the window tests with model text, files on disk and ways to judge a grabbed picture.
 * changedPixels() and nearestAround() both measure colours with channelDistance().
 * channelPolygons() reads the stored UV corners of a mesh, and uvPixel() gives the place of such a
 * point in the window, so that a test can look it up in a grab.
 */
#include "WindowFixtures.h"

#include <Navigation.h>
#include <SceneStorage.h>
#include <ViewportFrame.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

const char* const cubeObj = R"(o Cube
v -1 -1 -1
v 1 -1 -1
v 1 1 -1
v -1 1 -1
v -1 -1 1
v 1 -1 1
v 1 1 1
v -1 1 1
vt 0 0
vt 1 0
vt 1 1
vt 0 1
f 1/1 4/4 3/3 2/2
f 5/1 6/2 7/3 8/4
f 1/1 2/2 6/3 5/4
f 2/1 3/2 7/3 6/4
f 3/1 4/2 8/3 7/4
f 4/1 1/2 5/3 8/4
)";

// Face lines pass through unchanged, so corner order and UV indices stay those of cubeObj. With
// the factors 0.1, 3, 0.1, 0.5 and 0.25, "v 1 -1 -1" becomes "v 0.1 -3 -0.1" and "vt 1 1" becomes
// "vt 0.5 0.25".
QByteArray scaledCube(double x, double y, double z, double u, double v)
{
    QByteArray model;
    for (const QByteArray& line : QByteArray(cubeObj).split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 4 && words[0] == "v")
            model += "v " + QByteArray::number(words[1].toDouble() * x) + ' ' +
                     QByteArray::number(words[2].toDouble() * y) + ' ' + QByteArray::number(words[3].toDouble() * z);
        else if (words.size() == 3 && words[0] == "vt")
            model += "vt " + QByteArray::number(words[1].toDouble() * u) + ' ' +
                     QByteArray::number(words[2].toDouble() * v);
        else
            model += line;
        model += '\n';
    }
    return model;
}

int channelDistance(QRgb a, QRgb b)
{
    // Alpha does not count: pixels that differ only in opacity have distance 0.
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

double contrastRatio(QRgb a, QRgb b)
{
    const auto luminance = [](QRgb colour) {
        const auto linear = [](int channel) {
            const double c = channel / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
    };
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

int changedPixels(const QImage& a, const QImage& b, const QRect& area, int tolerance)
{
    // Cut to both pictures so that pixel() stays in range; without an overlap the loops do not run
    // and the result is 0.
    const QRect counted = (area.isNull() ? a.rect() : area) & a.rect() & b.rect();
    int changed = 0;
    for (int y = counted.top(); y <= counted.bottom(); ++y)
        for (int x = counted.left(); x <= counted.right(); ++x)
            changed += channelDistance(a.pixel(x, y), b.pixel(x, y)) > tolerance;
    return changed;
}

QString preferencesPath()
{
    return QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("app_window_tests/Quennix.settings");
}

void writePreferences(const QByteArray& json)
{
    QFile file(preferencesPath());
    if (!file.open(QIODevice::WriteOnly) || file.write(json) < 0)
        ADD_FAILURE() << "cannot write " << preferencesPath().toStdString();
}

QString writeModelFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(folder.path()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        // ASSERT macros need a function that returns void, so the test goes on and the caller has
        // to check for the empty path.
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return {};
    }
    return path;
}

std::map<QString, QByteArray> folderFiles(const QString& folder)
{
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files[name] = fileBytes(QDir(folder).filePath(name));
    return files;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<Polygon> channelPolygons(const uuids::uuid& scene, unsigned object, unsigned channel)
{
    MeshDataStorage& mesh = SceneStorage::get().getMeshStorage(scene, object);
    std::vector<Polygon> polygons;
    if (channel >= mesh.uvChannels.size())
        return polygons;
    UVChannelStorage& uvs = mesh.uvChannels[channel];
    // Held until the return, so that the indices and UVs read below belong together.
    const std::lock_guard lock(uvs);
    std::size_t corner = 0;
    for (std::uint32_t size : mesh.polygonSizes) {
        Polygon polygon;
        // corner runs on across the polygons: with sizes 4 and 4 the second takes corners 4 to 7.
        // Once the indices run out, polygons come out short or empty.
        for (std::uint32_t i = 0; i < size && corner < uvs.currentIndices.size(); ++i, ++corner) {
            // Each UV takes three floats, of which the third is not read: index 2 gives floats 6
            // and 7.
            const std::size_t at = std::size_t(uvs.currentIndices[corner]) * 3;
            if (at + 1 < uvs.currentUVs.size())
                polygon.emplace_back(uvs.currentUVs[at], uvs.currentUVs[at + 1]);
        }
        polygons.push_back(polygon);
    }
    return polygons;
}

QPoint uvPixel(glm::vec2 uv)
{
    const UVCamera& camera = gl::getActiveUVCamera();
    const glm::vec4 clip = camera.getProjection() * camera.getLookAt() * glm::vec4(uv, 0.f, 1.f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    const glm::ivec4 viewport = camera.getViewport();
    const glm::vec2 inView = (ndc * 0.5f + 0.5f) * glm::vec2(viewport.z, viewport.w);
    std::int32_t top = 0, right = 0, bottom = 0, left = 0;
    gl::getViewportMargins(top, right, bottom, left);
    // Framebuffer rows count from the bottom, window rows from the top. In an 800 x 600 viewport
    // with margins top 10 and left 40, the centre lands at x 40 + 400 = 440 and y 10 + 600 - 1 -
    // 300 = 309.
    return {left + int(std::floor(inView.x)), top + viewport.w - 1 - int(std::floor(inView.y))};
}

QRgb nearestAround(const QImage& image, QPoint point, QRgb colour)
{
    // The point must lie at least one pixel inside the image, as its neighbours on all sides are
    // read. On a tie the pixel met first stays, the centre before the others.
    QRgb best = image.pixel(point);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QRgb pixel = image.pixel(point + QPoint(dx, dy));
            if (channelDistance(pixel, colour) < channelDistance(best, colour))
                best = pixel;
        }
    return best;
}

QRgb toRgb(const glm::vec4& colour)
{
    // Rounds to the nearest step: 0.5 gives 127.5 and so 128. Components must lie in 0 to 1,
    // because qRgb() keeps only the low eight bits of each.
    return qRgb(int(std::lround(colour.r * 255.f)), int(std::lround(colour.g * 255.f)),
                int(std::lround(colour.b * 255.f)));
}
