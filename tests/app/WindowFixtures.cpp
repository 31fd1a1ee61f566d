#include "WindowFixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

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
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

int changedPixels(const QImage& a, const QImage& b, const QRect& area, int tolerance)
{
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
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return {};
    }
    return path;
}
