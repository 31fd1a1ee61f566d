/*
 * Defines the one camera store that the whole program shares.
 */
#include "UVCameraStore.h"

UVCameraStore uvCameraStore;
