#include "Unwrapper/Rescaler.h"

#include "EngineErrors.h"
#include "Unwrapper/Charts.h"

#include <algorithm>
#include <cmath>

namespace StrandelUnwrapper {

namespace {

constexpr const char* SourceFile = "Unwrapper/Rescaler";
constexpr const char* ZeroAreaText = "UV map has area of zero. Unable to repack.";

std::unordered_set<uint32_t> LockedCharts(const std::vector<uint32_t>& chartOfTriangle,
                                          const std::vector<uint32_t>& lockedCorners)
{
    std::unordered_set<uint32_t> charts;
    for (uint32_t corner : lockedCorners) {
        const size_t t = corner / 3;
        if (t < chartOfTriangle.size())
            charts.insert(chartOfTriangle[t]);
    }
    return charts;
}

bool IsValidChart(uint32_t chart, size_t chartCount) { return chart >= 1 && chart <= chartCount; }

} // namespace

ChartMeasures Rescaler::MeasureCharts(const UnwrapperMesh& mesh, const std::vector<uint32_t>& chartOfTriangle)
{
    ChartMeasures measures;
    const uint32_t chartCount = ChartCount(chartOfTriangle);
    measures.uvArea.assign(chartCount, 0.0);
    measures.surfaceArea.assign(chartCount, 0.0);
    measures.uvBox.assign(chartCount, Bounds2D{});
    if (mesh.triangleUVIndices.size() < 3)
        return measures;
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
        for (size_t k = 0; k < 3; ++k) {
            const Vector3& uv = mesh.uvVertices[mesh.triangleUVIndices[3 * t + k]];
            measures.uvBox[chart - 1].Expand(uv.x, uv.y);
        }
    }
    return measures;
}

void Rescaler::Run(UnwrapperMesh& mesh, const std::vector<uint32_t>& chartOfTriangle,
                   const std::vector<uint32_t>& lockedCorners, double width, double density)
{
    const ChartMeasures measures = MeasureCharts(mesh, chartOfTriangle);
    RescaleCharts(chartOfTriangle, measures, mesh, LockedCharts(chartOfTriangle, lockedCorners), width, density);
}

void Rescaler::RescaleCharts(const std::vector<uint32_t>& chartOfTriangle, const ChartMeasures& measures,
                             UnwrapperMesh& mesh, const std::unordered_set<uint32_t>& lockedCharts, double width,
                             double density)
{
    double ratioSum = 0.0;
    size_t ratioCount = 0;
    for (size_t c = 0; c < measures.uvArea.size(); ++c) {
        if (measures.uvArea[c] != 0.0) {
            ratioSum += measures.surfaceArea[c] / measures.uvArea[c];
            ++ratioCount;
        }
    }
    if (ratioCount == 0 || ratioSum == 0.0 || !std::isfinite(ratioSum))
        ThrowUnwrapperException(ZeroAreaText, SourceFile, __LINE__);
    if (mesh.triangleUVIndices.size() < 3)
        return;
    const double mean = ratioSum / static_cast<double>(ratioCount);

    std::vector<uint8_t> done(mesh.uvVertices.size(), 0);
    const size_t triangleCount = std::min(mesh.TriangleCount(), chartOfTriangle.size());
    for (size_t t = 0; t < triangleCount; ++t) {
        const uint32_t chart = chartOfTriangle[t];
        if (!IsValidChart(chart, measures.uvArea.size()) || lockedCharts.count(chart) != 0)
            continue;
        const double a = measures.uvArea[chart - 1];
        const double s3 = measures.surfaceArea[chart - 1];
        double densityScale = 1.0;
        if (density > 0.0 && a > 0.0 && s3 > 0.0)
            densityScale = density / std::sqrt(a * width * width / s3);
        const double relativeScale = a > 0.0 ? std::sqrt((s3 / a) / mean) : 0.0;
        const double scale = density > 0.0 ? densityScale : relativeScale;
        const Bounds2D& box = measures.uvBox[chart - 1];
        for (size_t k = 0; k < 3; ++k) {
            const uint32_t v = mesh.triangleUVIndices[3 * t + k];
            if (done[v] != 0)
                continue;
            Vector3& uv = mesh.uvVertices[v];
            uv.x = box.min.x + (uv.x - box.min.x) * scale;
            uv.y = box.min.y + (uv.y - box.min.y) * scale;
            done[v] = 1;
        }
    }
}

double TotalUVArea(const UnwrapperMesh& mesh)
{
    double total = 0.0;
    for (size_t t = 0; t < mesh.TriangleCount(); ++t)
        total += mesh.TriangleUVArea(t);
    return total;
}

void RequireUVArea(const UnwrapperMesh& mesh)
{
    const double total = TotalUVArea(mesh);
    if (!(total > 0.0) || !std::isfinite(total))
        ThrowUnwrapperException(ZeroAreaText, SourceFile, __LINE__);
}

void FitUVsToUnitSquare(uint32_t width, uint32_t height, UnwrapperMesh& mesh, bool enabled, double padding)
{
    if (!enabled)
        return;
    const double w = static_cast<double>(width);
    const double h = static_cast<double>(height);
    if (!mesh.uvVertices.empty()) {
        const double stretchX = std::max(h / w, 1.0);
        const double stretchY = std::max(w / h, 1.0);
        for (Vector3& uv : mesh.uvVertices) {
            uv.x *= stretchX;
            uv.y *= stretchY;
        }
    }
    NormalizeToUnitSquare(mesh);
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
    const double extent = std::max(maxX - minX, maxY - minY);
    // A layout without extent has no scale: it is only moved to the origin.
    const double scale = extent > 0.0 && std::isfinite(extent) ? 1.0 / extent : 1.0;
    for (Vector3& uv : mesh.uvVertices) {
        uv.x -= minX;
        uv.y -= minY;
        uv = uv * scale;
    }
}

bool IsOutsideUnitSquare(const UnwrapperMesh& mesh) { return IsOutsideUnitSquare(mesh.uvVertices); }

bool IsOutsideUnitSquare(std::span<const Vector3> uvVertices)
{
    return std::any_of(uvVertices.begin(), uvVertices.end(), [](const Vector3& uv) {
        return uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0;
    });
}

} // namespace StrandelUnwrapper
