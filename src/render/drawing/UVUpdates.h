#pragma once

#include <Uuid.h>

#include <cstdint>
#include <vector>

namespace gl {

// Queues a rebuild of the UV-view meshes of every (object, channel) pair of the two lists in the given
// scene's render scene, for the next frame. The scene need not be the one on display: a pack or an undo
// of another scene must reach that scene's views and icons too. Requests for one scene that arrive before
// that frame are merged (union of objects, union of channels), so two quick changes (undo twice, a pack
// then a removal) both reach the picture; requests for different scenes stay apart. Any thread.
void requestUVUpdate(const uuids::uuid& scene, const std::vector<std::uint32_t>& objects,
                     const std::vector<std::uint32_t>& channels);

// Applies every pending request to the existing UV-view instances of its scene, then clears them; a scene
// the render state no longer holds is skipped. Pairs without an instance are not created. Main thread,
// context current.
void updateUVs();

} // namespace gl
