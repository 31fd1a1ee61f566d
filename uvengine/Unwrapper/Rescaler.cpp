/*
 * Brings the charts of a mesh to a common texel density and fits or tests the layout as a whole.
 * Run measures the charts, has ComputeRescaleFactors turn the measures into one factor per chart,
 * and then moves the UV vertices in place. The functions after it work on the entire layout
 * without regard to charts. Chart numbers start at 1 while the measures and factors are indexed
 * from 0, hence the chart - 1 throughout.
 */
#include "Unwrapper/Rescaler.h"

#include "EngineErrors.h"
#include "Unwrapper/Charts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace StrandelUnwrapper {

namespace {

constexpr const char* RescalerSourceFile = "Unwrapper/Rescaler";

std::unordered_set<uint32_t> LockedCharts(const std::vector<uint32_t>& chartOfTriangle,
                                          const std::vector<uint32_t>& lockedCorners)
{
    std::unordered_set<uint32_t> charts;
    for (uint32_t corner : lockedCorners) {
        // Three corners in a row make a triangle, so corner 7 belongs to triangle 2. The set keeps
        // the chart numbers as they are, starting at 1.
        const size_t t = corner / 3;
        if (t < chartOfTriangle.size())
            charts.insert(chartOfTriangle[t]);
    }
    return charts;
}

// Rejecting 0 matters because chart - 1 would wrap around to a huge index.
bool IsValidChart(uint32_t chart, size_t chartCount) { return chart >= 1 && chart <= chartCount; }

} // namespace

ChartMeasures Rescaler::MeasureCharts(const UnwrapperMesh& mesh, const std::vector<uint32_t>& chartOfTriangle)
{
    ChartMeasures measures;
    const uint32_t chartCount = ChartCount(chartOfTriangle);
    measures.uvArea.assign(chartCount, 0.0);
    measures.surfaceArea.assign(chartCount, 0.0);
    measures.uvBox.assign(chartCount, Bounds2D{});
    measures.surfaceExtent.assign(chartCount, 0.0);
    if (mesh.triangleUVIndices.size() < 3)
        return measures;
    constexpr double Huge = std::numeric_limits<double>::infinity();
    // The boxes start inside out, so the first corner sets both ends. A chart that gets no
    // triangle stays inverted, which the loop at the end uses to leave its extent at 0.
    std::vector<Vector3> surfaceMin(chartCount, Vector3{Huge, Huge, Huge});
    std::vector<Vector3> surfaceMax(chartCount, Vector3{-Huge, -Huge, -Huge});
    const size_t triangleCount = std::min(mesh.TriangleCount(), chartOfTriangle.size());
    for (size_t t = 0; t < triangleCount; ++t) {
        const uint32_t chart = chartOfTriangle[t];
        if (!IsValidChart(chart, chartCount))
            continue;
        measures.uvArea[chart - 1] += mesh.TriangleUVArea(t);
        const Vector3& a = mesh.geoVertices[mesh.triangleGeoIndices[3 * t]];
        const Vector3& b = mesh.geoVertices[mesh.triangleGeoIndices[3 * t + 1]];
        const Vector3& c = mesh.geoVertices[mesh.triangleGeoIndices[3 * t + 2]];
        measures.surfaceArea[chart - 1] += TriangleArea(a, b, c);
        for (const Vector3* p : {&a, &b, &c}) {
            Vector3& low = surfaceMin[chart - 1];
            Vector3& high = surfaceMax[chart - 1];
            low = {std::min(low.x, p->x), std::min(low.y, p->y), std::min(low.z, p->z)};
            high = {std::max(high.x, p->x), std::max(high.y, p->y), std::max(high.z, p->z)};
        }
        for (size_t k = 0; k < 3; ++k) {
            const Vector3& uv = mesh.uvVertices[mesh.triangleUVIndices[3 * t + k]];
            measures.uvBox[chart - 1].Expand(uv.x, uv.y);
        }
    }
    for (size_t c = 0; c < chartCount; ++c) {
        // Testing x is enough, since the three axes are updated together. The extent is the
        // longest box side, not a diagonal: corners (0,0,0), (3,0,0) and (0,4,0) give 4, not 5.
        if (surfaceMin[c].x <= surfaceMax[c].x)
            measures.surfaceExtent[c] = std::max({surfaceMax[c].x - surfaceMin[c].x, surfaceMax[c].y - surfaceMin[c].y,
                                                  surfaceMax[c].z - surfaceMin[c].z});
    }
    return measures;
}

void Rescaler::Run(UnwrapperMesh& mesh, const std::vector<uint32_t>& chartOfTriangle,
                   const std::vector<uint32_t>& lockedCorners, double width, double density, const RescaleWarning& warn)
{
    // The measures must be taken before any vertex moves, as they supply both the factors and the
    // fixed corner of each chart.
    const ChartMeasures measures = MeasureCharts(mesh, chartOfTriangle);
    RescaleCharts(chartOfTriangle, measures, mesh, LockedCharts(chartOfTriangle, lockedCorners), width, density,
                  warn);
}

void Rescaler::RescaleCharts(const std::vector<uint32_t>& chartOfTriangle, const ChartMeasures& measures,
                             UnwrapperMesh& mesh, const std::unordered_set<uint32_t>& lockedCharts, double width,
                             double density, const RescaleWarning& warn)
{
    // This throws before any UV is changed, so a failed object keeps its layout. It also runs
    // ahead of the size test below, so measures without area fail even for a mesh without
    // triangles.
    const RescaleFactors factors = ComputeRescaleFactors(measures, lockedCharts, width, density);
    if (mesh.triangleUVIndices.size() < 3)
        return;
    // The callback is optional, and calling an empty std::function would throw.
    if (factors.shrunkCharts > 0 && warn)
        warn(ShrunkChartsText(factors.shrunkCharts));

    // Neighbouring triangles share UV vertices. Without this mark a vertex would be scaled once
    // per triangle, so a factor of 0.5 would act as 0.25 on a vertex used twice.
    std::vector<uint8_t> done(mesh.uvVertices.size(), 0);
    const size_t triangleCount = std::min(mesh.TriangleCount(), chartOfTriangle.size());
    for (size_t t = 0; t < triangleCount; ++t) {
        const uint32_t chart = chartOfTriangle[t];
        if (!IsValidChart(chart, measures.uvArea.size()) || lockedCharts.count(chart) != 0)
            continue;
        const double scale = factors.factor[chart - 1];
        const Bounds2D& box = measures.uvBox[chart - 1];
        for (size_t k = 0; k < 3; ++k) {
            const uint32_t v = mesh.triangleUVIndices[3 * t + k];
            if (done[v] != 0)
                continue;
            Vector3& uv = mesh.uvVertices[v];
            // The lower-left corner of the chart's box stays put: with box.min.x 0.2 and scale
            // 0.5, x = 0.6 moves to 0.4.
            uv.x = box.min.x + (uv.x - box.min.x) * scale;
            uv.y = box.min.y + (uv.y - box.min.y) * scale;
            done[v] = 1;
        }
    }
}

std::string ShrunkChartsText(uint32_t count)
{
    return std::to_string(count) + (count == 1 ? " chart was" : " charts were") +
           " longer than the square that holds all charts and scaled down to fit it; " +
           (count == 1 ? "its" : "their") + " texel density is lower than the others'";
}

double TotalUVArea(const UnwrapperMesh& mesh)
{
    double total = 0.0;
    for (size_t t = 0; t < mesh.TriangleCount(); ++t)
        total += mesh.TriangleUVArea(t);
    return total;
}

namespace {

// True when the used UVs, moved to the origin and scaled to a unit extent, cover some area: a total area of 0
// then means coordinates too close together for doubles, not a flat layout.
bool HasAreaAtUnitExtent(const UnwrapperMesh& mesh)
{
    Bounds2D box;
    for (uint32_t index : mesh.triangleUVIndices)
        if (index < mesh.uvVertices.size())
            box.Expand(mesh.uvVertices[index].x, mesh.uvVertices[index].y);
    const double extent = std::max(box.max.x - box.min.x, box.max.y - box.min.y);
    // Points that all coincide, or no used points at all, are flat at any scale.
    if (box.empty || !(extent > 0.0))
        return false;
    // For an extent such as 1e-310 the reciprocal overflows to infinity. The factor 2^1000 stays
    // finite and still lifts that extent to about 1e-9, whose square a double can hold.
    const double scale = std::isfinite(1.0 / extent) ? 1.0 / extent : std::ldexp(1.0, 1000);
    auto unit = [&](uint32_t index) {
        const Vector3& uv = mesh.uvVertices[index];
        return Vector3{(uv.x - box.min.x) * scale, (uv.y - box.min.y) * scale, 0.0};
    };
    // One triangle with area settles it, so the sum is not needed here.
    for (size_t t = 0; t < mesh.TriangleCount(); ++t) {
        const uint32_t* corner = &mesh.triangleUVIndices[3 * t];
        if (TriangleArea(unit(corner[0]), unit(corner[1]), unit(corner[2])) > 0.0)
            return true;
    }
    return false;
}

} // namespace

// Returns only for a positive, finite total. The failures are told apart in order: a total that is
// not zero has overflowed, a zero total that gains area when enlarged has underflowed, and what
// remains is a flat layout.
void RequireUVArea(const UnwrapperMesh& mesh)
{
    const double total = TotalUVArea(mesh);
    if (total > 0.0 && std::isfinite(total))
        return;
    // NaN fails the comparison with zero as well, so it is reported here together with infinity.
    if (!(total == 0.0))
        ThrowUnwrapperException(RescaleText::UVAreaOverflow, RescalerSourceFile, __LINE__);
    if (HasAreaAtUnitExtent(mesh))
        ThrowUnwrapperException(RescaleText::UVAreaUnderflow, RescalerSourceFile, __LINE__);
    ThrowUnwrapperException(RescaleText::ZeroUVArea, RescalerSourceFile, __LINE__);
}

void FitUVsToUnitSquare(uint32_t width, uint32_t height, UnwrapperMesh& mesh, bool enabled, double padding)
{
    if (!enabled)
        return;
    const double w = static_cast<double>(width);
    const double h = static_cast<double>(height);
    if (!mesh.uvVertices.empty()) {
        // At most one axis is stretched and neither shrinks: 2048 x 1024 gives stretchX 1 and
        // stretchY 2.
        const double stretchX = std::max(h / w, 1.0);
        const double stretchY = std::max(w / h, 1.0);
        for (Vector3& uv : mesh.uvVertices) {
            uv.x *= stretchX;
            uv.y *= stretchY;
        }
    }
    // Has to follow the stretch, which changes the extent, and precede the inset, which assumes a
    // layout already within 0 to 1.
    NormalizeToUnitSquare(mesh);
    // Padding 16 on a longer side of 1024 gives s = 0.984375 and shift = 0.0078125, a border of 8
    // pixels on that side. Negative padding counts as 0.
    const double s = 1.0 - std::max(padding, 0.0) / std::max(w, h);
    const double shift = (1.0 - s) / 2.0;
    for (Vector3& uv : mesh.uvVertices) {
        uv = uv * s;
        uv.x += shift;
        uv.y += shift;
    }
}

void NormalizeToUnitSquare(UnwrapperMesh& mesh)
{
    constexpr double FloatMax = 3.4028234663852886e38;
    double minX = FloatMax, minY = FloatMax, maxX = -FloatMax, maxY = -FloatMax;
    bool used = false;
    // Only vertices that a triangle refers to shape the box, so a stray unused vertex cannot
    // shrink the layout.
    for (uint32_t index : mesh.triangleUVIndices) {
        if (index >= mesh.uvVertices.size())
            continue;
        const Vector3& uv = mesh.uvVertices[index];
        minX = std::min(minX, uv.x);
        minY = std::min(minY, uv.y);
        maxX = std::max(maxX, uv.x);
        maxY = std::max(maxY, uv.y);
        used = true;
    }
    if (!used)
        return;
    // One scale serves both axes to keep the proportions: a box of 4 by 2 is scaled by 0.25 to 1
    // by 0.5.
    const double extent = std::max(maxX - minX, maxY - minY);
    // A layout without extent has no scale: it is only moved to the origin.
    const double scale = extent > 0.0 && std::isfinite(extent) ? 1.0 / extent : 1.0;
    // Unused vertices are moved along too, although they had no part in the box and may end up
    // beyond the unit square.
    for (Vector3& uv : mesh.uvVertices) {
        uv.x -= minX;
        uv.y -= minY;
        uv = uv * scale;
    }
}

bool IsOutsideUnitSquare(const UnwrapperMesh& mesh) { return IsOutsideUnitSquare(mesh.uvVertices); }

bool IsOutsideUnitSquare(std::span<const Vector3> uvVertices)
{
    // The comparison has no tolerance, so a coordinate just above 1 counts as outside. An empty
    // list gives false.
    return std::any_of(uvVertices.begin(), uvVertices.end(), [](const Vector3& uv) {
        return uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0;
    });
}

} // namespace StrandelUnwrapper
