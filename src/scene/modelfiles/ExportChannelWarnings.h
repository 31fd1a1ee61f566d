#pragma once

// What the user must hear after an export that could not carry every UV channel as it is: formats that
// keep one UV channel (or none), and glTF writers that merged vertices differing only in a later one.

#include <cstdint>
#include <string>
#include <vector>

#include "Uuid.h"

namespace modelexport {

// The warning for an export of scene `id` in Assimp format `assimpId`; `damagedSets` are the UV set
// positions that the writer was found to have damaged. Empty when every channel with data went out.
std::string describeLostUVChannels(const std::string& assimpId, const uuids::uuid& id,
                                   const std::vector<std::uint32_t>& damagedSets);

} // namespace modelexport
