#pragma once

#include <QByteArray>
#include <QRgb>
#include <QString>

class QTemporaryDir;

// Model text and pixel comparison shared by the window tests.

// A unit cube with one UV square per face (OBJ): wherever the camera frames it, it covers the middle of
// the views.
extern const char* const cubeObj;

// The cube scaled along x, y and z, its UVs scaled along u and v (OBJ).
QByteArray scaledCube(double x, double y, double z, double u = 1.0, double v = 1.0);

// The largest difference of the two colours over red, green and blue.
int channelDistance(QRgb a, QRgb b);

// Writes a model file with the given bytes into the folder: its path; a test failure and an empty path
// when it could not be written.
QString writeModelFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes);
