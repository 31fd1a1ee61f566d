#pragma once

#include <Uuid.h>

// True while a packing job runs on the scene: the scene's data must then stay where it is.
bool isPackingScene(const uuids::uuid& scene);
