/*
 * Anchors relative paths at the application's folder, so the result does not depend on the current
 * working directory.
 */
#include "ExecutablePath.h"

#include <QCoreApplication>

std::string getPath(const std::string& path)
{
    if (!path.empty() && path.front() == '/')
        return path;

    std::string relative = path;
    if (!relative.empty() && relative.front() == '.')
        relative.erase(0, 1);

    const std::string folder = QCoreApplication::applicationDirPath().toUtf8().toStdString();
    return folder + "/" + relative;
}
