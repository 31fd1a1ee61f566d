/*
 * Switches the front view at once but lets the picture follow: the enable calls set the mode and
 * the fade's target, update moves the blend factor there over the next frames, and both opacities
 * are mixed from that factor when asked for.
 */
#include "ViewmodeHandler.h"

#include <algorithm>
#include <cmath>

namespace gl {

ViewmodeHandler viewmodeHandler;

} // namespace gl

bool ViewmodeHandler::update(float dt)
{
    // A negative or non-finite time step (clock trouble) never moves the fade, nor out of its range.
    if (!std::isfinite(dt) || dt < 0.f)
        return false;
    // The fade is linear: at 0.25 s for a full fade, a frame of 0.05 s moves the factor by 0.2.
    const float step = dt / blendDuration;
    if (blendTarget > blendFactor) {
        // The clamp makes the factor land exactly on the target, so the next call finds both equal
        // and returns false.
        blendFactor = std::min(blendTarget, blendFactor + step);
        return true;
    }
    if (blendFactor > blendTarget) {
        blendFactor = std::max(blendTarget, blendFactor - step);
        return true;
    }
    return false;
}

std::uint32_t ViewmodeHandler::toggleView()
{
    if (activeViewMode == 0)
        enableUVView(false);
    else
        enable3DView(false);
    return activeViewMode;
}

void ViewmodeHandler::enableUVView(bool immediate)
{
    activeViewMode = 1;
    blendTarget = 1.f;
    if (immediate)
        blendFactor = 1.f;
}

void ViewmodeHandler::enable3DView(bool immediate)
{
    activeViewMode = 0;
    blendTarget = 0.f;
    if (immediate)
        blendFactor = 0.f;
}

float ViewmodeHandler::get3DOpacity() const
{
    // Halfway through the fade this gives 0.5 * 0.1 + 0.5 * 1 = 0.55.
    return blendFactor * opacity3DBackground + (1.f - blendFactor) * opacity3DForeground;
}

float ViewmodeHandler::getUVOpacity() const
{
    return (1.f - blendFactor) * opacityUVBackground + blendFactor * opacityUVForeground;
}
