#pragma once

#include <cstdint>
#include <vector>

namespace gl {

// Queues a rebuild of the UV-view meshes of every (object, channel) pair of the two lists, for the next
// frame. Requests that arrive before that frame are merged (union of objects, union of channels), so
// two quick changes (undo twice, a pack then a removal) both reach the picture. Any thread.
void requestUVUpdate(const std::vector<std::uint32_t>& objects, const std::vector<std::uint32_t>& channels);

// Applies the pending request to the active scene's existing UV-view instances, then clears it
// (also without an active scene). Pairs without an instance are not created. Main thread, context current.
void updateUVs();

} // namespace gl
