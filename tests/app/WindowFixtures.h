#pragma once

#include <QByteArray>
#include <QRect>
#include <QRgb>
#include <QString>

#include <Uuid.h>

#include <glm/glm.hpp>

#include <map>
#include <vector>

class QImage;
class QPoint;
class QTemporaryDir;

// Model text and pixel comparison shared by the window tests.

// A unit cube with one UV square per face (OBJ): wherever the camera frames it, it covers the middle of
// the views.
extern const char* const cubeObj;

// The cube scaled along x, y and z, its UVs scaled along u and v (OBJ).
QByteArray scaledCube(double x, double y, double z, double u = 1.0, double v = 1.0);

// The largest difference of the two colours over red, green and blue.
int channelDistance(QRgb a, QRgb b);

// The contrast of two colours as the web's accessibility guidelines measure it, from 1 to 21; words read
// at 4.5 and more.
double contrastRatio(QRgb a, QRgb b);

// Pixels of the area (the whole picture when null) whose colours differ between the two pictures by more
// than tolerance in red, green or blue.
int changedPixels(const QImage& a, const QImage& b, const QRect& area = {}, int tolerance = 0);

// The preferences file of this process's configuration folder (see the test main).
QString preferencesPath();

// Replaces the preferences file, as an earlier run of the application would have left it; read at the
// next start of the window.
void writePreferences(const QByteArray& json);

// Writes a model file with the given bytes into the folder: its path; a test failure and an empty path
// when it could not be written.
QString writeModelFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes);

// Every file of the folder (not its subfolders) by name, with its bytes: what an export may have
// changed there.
std::map<QString, QByteArray> folderFiles(const QString& folder);

// The bytes of a file; empty when it cannot be read.
QByteArray fileBytes(const QString& path);

// What the UV view shows.

// The UV of every polygon corner of one channel of one object, in polygon order.
using Polygon = std::vector<glm::vec2>;
std::vector<Polygon> channelPolygons(const uuids::uuid& scene, unsigned object, unsigned channel);

// Window pixel of a UV point in the UV view: through the UV camera into the view's framebuffer (rows
// bottom up), which the item shows upright inside the margins.
QPoint uvPixel(glm::vec2 uv);

// The pixel nearest to the colour among the 3 x 3 around a point: a line one pixel wide may fall on either
// neighbour.
QRgb nearestAround(const QImage& image, QPoint point, QRgb colour);

QRgb toRgb(const glm::vec4& colour);
