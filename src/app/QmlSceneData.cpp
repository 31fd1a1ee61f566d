/*
 * Copies a dashboard tile field by field, since QObject itself cannot be copied; parent and
 * connections stay with the object that had them.
 */
#include "QmlSceneData.h"

#include <utility>

QmlSceneData::QmlSceneData(QString uuid, QString name, bool active)
    : uuid(std::move(uuid)), name(std::move(name)), active(active)
{
}

QmlSceneData::QmlSceneData(const QmlSceneData& other)
    : QObject(), uuid(other.uuid), name(other.name), active(other.active)
{
}

QmlSceneData& QmlSceneData::operator=(const QmlSceneData& other)
{
    uuid = other.uuid;
    name = other.name;
    active = other.active;
    return *this;
}
