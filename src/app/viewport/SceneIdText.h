#pragma once

#include <optional>

#include <QString>

#include <Uuid.h>

// Scene ids as the QML passes them: optionally in braces (both or none), hyphens anywhere, exactly 32
// hexadecimal digits of either case. Anything else is no id.
std::optional<uuids::uuid> parseSceneId(const QString& text);
QString sceneIdText(const uuids::uuid& id);
