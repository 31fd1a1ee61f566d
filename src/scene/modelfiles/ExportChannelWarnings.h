#pragma once

// What the user must hear after an export that could not carry every UV channel as it is: formats that
// keep one UV channel, or none, and formats that number their UV sets without gaps and keep no names,
// so that a channel after an empty one goes out under a lower index.

#include <string>

#include "Uuid.h"

namespace modelexport {

// The warning for an export of scene `id` in Assimp format `assimpId`. Empty when every channel with
// data went out.
std::string describeLostUVChannels(const std::string& assimpId, const uuids::uuid& id);

// The warning for an export of scene `id` in Assimp format `assimpId` (glTF, Collada) whose UV sets are
// the channels with data in channel order: each channel written under another index than its own
// number, with the index it got and the objects where that happens (objects that share the same
// renumbering in one group, long lists of names cut short). Empty when every channel kept its number
// or the format keeps no UV sets of this kind.
std::string describeRenumberedUVChannels(const std::string& assimpId, const uuids::uuid& id);

} // namespace modelexport
