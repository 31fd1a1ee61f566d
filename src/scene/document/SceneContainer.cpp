/*
 * Defines the unit names; stored unit indices refer to their order.
 */
#include "SceneContainer.h"

const std::vector<std::string> SceneContainer::SceneUnitStrings = {"mm", "cm", "m", "km", "in", "ft", "mi"};
