#pragma once
// The first step of every pack call: checks the error-text argument, the options and every object before the
// engine allocates anything for the run.

#include "StrandelLib.h"

#include <cstdint>
#include <string>
#include <vector>

namespace StrandelLib {

// Returns 0 with the valid object positions in validIndices, 1 for invalid options (text in errorText) or no
// valid object, 3 for a bad errorText argument. Each skipped object is reported through the status callback.
int32_t ValidateInput(const StrandelLibOptions* options, const SimpleLibObject* objects, uint32_t count,
                      std::vector<uint32_t>& validIndices, char** errorText);

// The reason the options are invalid, or null when they are fine.
const char* InvalidOptionsReason(const StrandelLibOptions& options);

// The message of the first check the object fails, or an empty text when it is valid.
std::string InvalidObjectMessage(const SimpleLibObject& object);

// True when every index of the object is in range and its polygon degrees add up to its corner count, so
// that its lists can be read without checks. Used by the single-object functions.
bool HasConsistentIndices(const SimpleLibObject& object, bool checkPolygonDegrees);

} // namespace StrandelLib
