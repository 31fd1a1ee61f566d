// The item's view mode, looks and matcaps, theme colours, margins and ambient occlusion settings.
#include "FboInSGRenderer.h"
#include "InputScaling.h"
#include "ViewportLimits.h"

#include <numbers>
#include <utility>
#include <vector>

#include <Colours.h>
#include <DisplayParams.h>
#include <LooksManager.h>
#include <Signaling.h>
#include <ViewSwitch.h>
#include <ViewportFrame.h>

namespace {

glm::vec4 toVec4(const QColor& colour)
{
    // QColor gives its components as fractions with 1 as full strength, so nothing is rescaled,
    // and alpha is carried along.
    return {colour.redF(), colour.greenF(), colour.blueF(), colour.alphaF()};
}

} // namespace

void FboInSGRenderer::matcapSelected(int slot)
{
    // Choosing a matcap loads its texture.
    runWithGLContext([slot]() { LooksManager::get().userAction(static_cast<unsigned>(slot)); });
    update();
}

void FboInSGRenderer::matcapSetAngle(float newAngle)
{
    // The angle arrives as a fraction of a full turn and becomes radians: 0.25 gives about 1.571,
    // a quarter turn.
    LooksManager::get().setRotation(2.0f * std::numbers::pi_v<float> * newAngle);
    update();
}

void FboInSGRenderer::matcapSetTiling(float newTiling)
{
    // Clamped before it is stored, so the frame does not draw with the raw number from the QML.
    gl::getDisplayParams().uvTiling = viewportlimits::clampTiling(newTiling);
    update();
}

void FboInSGRenderer::setStyleColors(QColor bgCenter, QColor bgBorder, QColor uvLines, QColor uvGuides,
                                     QColor seams, QColor wires, QColor hover, QColor selection,
                                     QColor selectHover, QColor minStretch, QColor midStretch, QColor maxStretch)
{
    // A new set of colours makes every picture drawn in the old one stale.
    std::vector<QColor> colours{bgCenter, bgBorder, uvLines, uvGuides, seams, wires, hover, selection, selectHover,
                                minStretch, midStretch, maxStretch};
    // The lists are compared position by position, so two different colours trading places count
    // as a change. Applying the same set again leaves the number alone, and pictures drawn under
    // it stay current.
    if (colours != styleColours) {
        styleColours = std::move(colours);
        ++styleColoursNumber;
    }
    // The colours are handed on at each call, even when the set is unchanged.
    gl::setBackgroundColors(toVec4(bgCenter), toVec4(bgBorder));
    gl::setUVLineColor(toVec4(uvLines));
    gl::setUVGuideColor(toVec4(uvGuides));
    gl::setSeamColor(toVec4(seams));
    gl::setWireframeColor(toVec4(wires));
    gl::setHoverColor(toVec4(hover));
    gl::setSelectionColor(toVec4(selection));
    gl::setSelectHoverColor(toVec4(selectHover));
    gl::setMinStretchColor(toVec4(minStretch));
    gl::setMidStretchColor(toVec4(midStretch));
    gl::setMaxStretchColor(toVec4(maxStretch));
}

void FboInSGRenderer::setRenderAreaMargin(int top, int right, int bottom, int left)
{
    // The QML measures its panels in logical pixels; the frame draws into device pixels.
    const double ratio = devicePixelRatio();
    // All four sides use the one ratio read above, and they are passed in the order top, right,
    // bottom, left.
    gl::setViewportMargins(viewportinput::marginToDevicePixels(top, ratio),
                           viewportinput::marginToDevicePixels(right, ratio),
                           viewportinput::marginToDevicePixels(bottom, ratio),
                           viewportinput::marginToDevicePixels(left, ratio));
}

void FboInSGRenderer::updateSSAORadiusBias(float radius, float bias)
{
    gl::updateSSAORadiusBias(radius, bias);
}

QString FboInSGRenderer::getActiveViewMode() const
{
    // A mode number other than 0 or 1 gives "na" instead of passing for one of the two views.
    switch (gl::getActiveViewMode()) {
    case 0: return "geo";
    case 1: return "uv";
    default: return "na";
    }
}

void FboInSGRenderer::toggleActiveViewMode()
{
    gl::toggleViewMode();
    update();
}

void FboInSGRenderer::requestLooksModel()
{
    // The slots go out through the signal and not as a return value, so a listener must be
    // connected before this is called.
    signaling.emitUpdateMatcapsModel(LooksManager::get().getGuiSlots());
}

QList<uint> FboInSGRenderer::requestActiveLooks()
{
    // Copied one by one into the list type this method returns, in the order the manager gives
    // them.
    QList<uint> looks;
    for (unsigned look : LooksManager::get().getActiveLooks())
        looks.append(look);
    return looks;
}
