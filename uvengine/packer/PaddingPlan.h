#pragma once
// Chooses the padding in packing space so that the gap between charts in the final layout is at least the
// requested padding in pixels. Charts are padded on every side, so two charts end at least twice the
// padding apart in packing space; the final layout scales that gap by the factor that takes the packing
// space into the texture. Without a target density the layout is fitted into the unit square afterwards,
// and that factor is known only once the charts are placed: the first pass takes the padding that keeps the
// promise for the charts' boxes packed on shelves (a quick, seldom denser stand-in for the packer); a pass
// is then checked and, if the gap came out short, repeated with a padding predicted from how densely it
// packed; a pass that kept the promise with much to spare is tried once more with a tighter padding, and the
// denser of the two layouts is kept.

#include "packer/PackChart.h"

#include "Unwrapper/PackParams.h"

#include <cstdint>
#include <vector>

namespace StrandelVectorPacker {

class PaddingPlan {
public:
    // passScale: packing-space units per UV unit of the movable charts; baseCharts: their unpadded
    // outlines in packing space.
    PaddingPlan(const StrandelUnwrapper::PackParams& params, double passScale, const std::vector<PackChart>& baseCharts);

    // Padding of the first pass. Throws std::runtime_error when no layout can keep the padding.
    double First() const;
    // True when a pass made with padding keeps the promise for its layout: layoutExtent is the extent of the
    // placed (unpadded) charts.
    bool Keeps(double padding, const Vec2& layoutExtent) const;
    // Padding of the next pass after one that broke the promise, predicted from how densely it packed its
    // padded charts (usedExtent: the extent of their padded outlines). Throws std::runtime_error after too
    // many passes.
    double Next(double padding, const Vec2& layoutExtent, const Vec2& usedExtent);
    // A tighter padding worth one more pass when a pass kept the promise with a lot to spare; 0 when not.
    double Tighter(double padding, const Vec2& layoutExtent, const Vec2& usedExtent) const;
    // The side the fit into the unit square divides by: the smaller, the larger the charts come out.
    double Fitted(const Vec2& layoutExtent) const;
    // Padding the layout needs, for a layout of the given (unpadded) extent.
    double Required(const Vec2& layoutExtent) const;
    // True when the charts of a layout of this (unpadded) extent, fitted into the unit square, come out
    // smaller on average than a square of half the padding (less than a pixel at 2 pixels): the padding
    // takes the whole texture, and the resolution leaves no room for this many charts.
    bool LeavesNoRoom(const Vec2& layoutExtent) const;

    static constexpr int maxPasses = 5;

private:
    double Predict(double packingDensity, double margin, bool& feasible) const;
    double PackedDensity(double padding, const Vec2& usedExtent) const;
    double ShelfPadding(bool turnBoxes);
    double ShelfExtent(double padding) const;

    double fraction = 0.0;        // requested padding / max(width, height)
    double aspect = 1.0;          // width / height
    bool fitsToSquare = true;     // the layout is scaled into the unit square afterwards
    double fixedPadding = 0.0;    // the padding when it does not depend on the layout
    double chartArea = 0.0;       // sum of the charts' outline areas in packing space
    double chartPerimeter = 0.0;  // sum of their outline lengths
    double chartCount = 0.0;
    std::vector<Vec2> boxes;      // the charts' bounding boxes in packing space
    double firstPadding = 0.0;
    int passes = 0;
};

} // namespace StrandelVectorPacker
