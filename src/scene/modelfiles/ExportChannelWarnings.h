#pragma once

// What the user must hear after an export that could not carry every UV channel: formats that keep one
// UV channel, or none.

#include <string>

#include "Uuid.h"

namespace modelexport {

// The warning for an export of scene `id` in Assimp format `assimpId`. Empty when every channel with
// data went out.
std::string describeLostUVChannels(const std::string& assimpId, const uuids::uuid& id);

} // namespace modelexport
