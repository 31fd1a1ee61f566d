#pragma once

#include <QPoint>
#include <QPointF>

#include <spdlog/common.h>

// The QML gives positions and margins in logical pixels; the viewport works in device pixels.
namespace viewportinput {

// A position in device pixels, truncated toward zero.
int toDevicePixels(int logical, double ratio);
// A margin in device pixels, rounded up so that the panel it keeps clear stays covered.
int marginToDevicePixels(int logical, double ratio);

// The wheel step to use: the pixel delta unless both of its parts are 0, else the angle delta; each part
// truncated toward zero through single precision.
QPoint wheelDelta(QPointF angleDelta, QPointF pixelDelta);

// The log level of a QML log severity, limited to 0 (trace) .. 5 (critical).
spdlog::level::level_enum logLevelForSeverity(int severity);

} // namespace viewportinput
