/*
 * Checks scene units and turns them into display text, with one index test guarding the name table
 * for all three functions.
 */
#include "SceneUnitText.h"

#include <cmath>
#include <sstream>

#include <SceneContainer.h>

namespace sceneunit {

namespace {

bool isUnitIndex(int unitIndex)
{
    return unitIndex >= 0 && static_cast<std::size_t>(unitIndex) < SceneContainer::SceneUnitStrings.size();
}

} // namespace

QString unitName(int unitIndex)
{
    if (!isUnitIndex(unitIndex))
        return {};
    return QString::fromStdString(SceneContainer::SceneUnitStrings[static_cast<std::size_t>(unitIndex)]);
}

QString unitText(double scale, int unitIndex)
{
    if (!isUnitIndex(unitIndex))
        return {};
    // The stream's default format keeps six significant digits: 0.0254 stays "0.0254", while
    // 1000000 becomes "1e+06".
    std::ostringstream number;
    number << scale;
    return QString::fromStdString(number.str()) + ' ' + unitName(unitIndex) + "/unit";
}

bool isValidUnit(int unitIndex, float unitScale)
{
    // The finite test is needed because infinity would pass the comparison with zero.
    return isUnitIndex(unitIndex) && std::isfinite(unitScale) && unitScale > 0.0f;
}

} // namespace sceneunit
