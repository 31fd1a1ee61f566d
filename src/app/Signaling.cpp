#include "Signaling.h"

#include <cstring>

#include <QString>

Signaling signaling;

void Signaling::emitUserNotification(int severity, const std::string& message)
{
    const QString text = QString::fromUtf8(message.c_str(), static_cast<qsizetype>(std::strlen(message.c_str())));
    emit userNotification(severity, QVariant(text));
}
