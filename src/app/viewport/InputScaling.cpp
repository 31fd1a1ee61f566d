/*
 * Plain conversions from the QML's input values to those the viewport and the log take.
 */
#include "InputScaling.h"

#include <algorithm>
#include <cmath>

namespace viewportinput {

int toDevicePixels(int logical, double ratio)
{
    return static_cast<int>(logical * ratio);
}

int marginToDevicePixels(int logical, double ratio)
{
    // At ratio 1.25 a margin of 10 is 12.5 and becomes 13, where toDevicePixels would give 12.
    return static_cast<int>(std::ceil(logical * ratio));
}

QPoint wheelDelta(QPointF angleDelta, QPointF pixelDelta)
{
    const QPointF delta = (pixelDelta.x() == 0 && pixelDelta.y() == 0) ? angleDelta : pixelDelta;
    return {static_cast<int>(static_cast<float>(delta.x())), static_cast<int>(static_cast<float>(delta.y()))};
}

spdlog::level::level_enum logLevelForSeverity(int severity)
{
    return static_cast<spdlog::level::level_enum>(std::clamp(severity, 0, 5));
}

} // namespace viewportinput
