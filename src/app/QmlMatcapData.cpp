/*
 * Makes each looks menu entry copyable by value: QObject forbids copying, so only the three fields
 * are taken over, while parent and connections stay behind.
 */
#include "QmlMatcapData.h"

#include <utility>

QmlMatcapData::QmlMatcapData(QString path, QString name, bool ignoreDisplay)
    : path(std::move(path)), name(std::move(name)), ignoreDisplay(ignoreDisplay)
{
}

QmlMatcapData::QmlMatcapData(const QmlMatcapData& other)
    : QObject(), path(other.path), name(other.name), ignoreDisplay(other.ignoreDisplay)
{
}

QmlMatcapData& QmlMatcapData::operator=(const QmlMatcapData& other)
{
    path = other.path;
    name = other.name;
    ignoreDisplay = other.ignoreDisplay;
    return *this;
}
