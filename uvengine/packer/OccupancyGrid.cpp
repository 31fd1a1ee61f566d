#include "packer/OccupancyGrid.h"

#include "packer/RoundingClones.h"

#include <algorithm>
#include <cmath>

namespace StrandelVectorPacker {

namespace {

// Cells of one chart's box beyond which its cells are not filed (only skips are lost).
constexpr double chartCellBudget = 1.0e6;

// Inner cells per side of the smaller charts, and cells of the whole grid (its columns and their free runs
// grow with them), for two kinds of layouts. Ten cells a side are enough for a candidate's inner
// cells to span the band of border cells between two stacked charts that fill their boxes. Charts of one
// triangle each (scanned meshes) fill half their boxes: with ten cells a drop lands in the band along the
// slanted sides of two stacked triangles, which only looks free, and climbs the stack one exact step at a
// time, so the time of such packs grows faster than their chart count. 32 cells a side take about a
// sixth of those steps. The budget keeps about that many up to 200,000 charts (a quarter of it left a third
// fewer to 100,000 charts and half as many to 200,000). The grid's memory goes with its free runs, a few per
// filed column of a chart, more than with its cells.
struct GridResolution {
    double cellsPerSmallChart;
    double cellBudget;
};
constexpr GridResolution boxFillingCharts{10.0, 64.0e6};
constexpr GridResolution triangleCharts{32.0, 1024.0e6};

// The working lists below are kept per thread, for the next chart; one that a huge chart grew is given
// back, so that a thread does not hold it after the pack.
template <typename T>
void TrimList(std::vector<T>& list)
{
    constexpr size_t kept = size_t(1) << 16;
    if (list.capacity() > kept)
        std::vector<T>().swap(list);
}

// Calls visit(column, row) for every cell of the s-sized grid that lies in the box lo-hi and wholly inside
// the outline's filled area, a margin away from every segment. Returns false when the box holds too many
// cells to look at.
template <typename Visit>
bool ForEachInnerCell(const std::vector<OutlineSegment>& outline, const Vec2& lo, const Vec2& hi, double s,
                      Visit visit)
{
    if (outline.empty() || !(s > 0.0))
        return false;
    const double c0f = std::floor(lo.x / s), c1f = std::floor(hi.x / s);
    const double r0f = std::floor(lo.y / s), r1f = std::floor(hi.y / s);
    if (!std::isfinite(c0f) || !std::isfinite(c1f) || !std::isfinite(r0f) || !std::isfinite(r1f) ||
        (c1f - c0f + 1.0) * (r1f - r0f + 1.0) > chartCellBudget)
        return false;
    const int64_t c0 = int64_t(c0f), c1 = int64_t(c1f), r0 = int64_t(r0f), r1 = int64_t(r1f);
    const int64_t width = c1 - c0 + 1, height = r1 - r0 + 1;
    // Rounding of the frame change and of the crossings stays far below this margin.
    const double m = 1e-6 * s + 1e-9 * (1.0 + std::max({std::abs(lo.x), std::abs(lo.y), std::abs(hi.x), std::abs(hi.y)}));
    // The lists are kept per thread: a pack of many small charts outlines one or two per placed chart.
    thread_local std::vector<uint8_t> border;
    thread_local std::vector<std::pair<int64_t, double>> found; // (row, crossing x)
    thread_local std::vector<uint32_t> rowStart;
    thread_local std::vector<double> crossings;
    border.assign(size_t(width * height), 0);
    found.clear();
    auto clampColumn = [&](double x) { return std::clamp<int64_t>(int64_t(std::floor(x / s)), c0, c1); };

    for (const OutlineSegment& segment : outline) {
        const Vec2& a = segment.start;
        const Vec2& b = segment.end;
        const int64_t rowLow = std::max<int64_t>(r0, int64_t(std::floor((std::min(a.y, b.y) - m) / s)));
        const int64_t rowHigh = std::min<int64_t>(r1, int64_t(std::floor((std::max(a.y, b.y) + m) / s)));
        for (int64_t j = rowLow; j <= rowHigh; ++j) {
            // The part of the segment within the row's band (widened by the margin) marks border cells.
            double xl = std::min(a.x, b.x), xh = std::max(a.x, b.x);
            if (a.y != b.y) {
                const double t0 = std::clamp((double(j) * s - m - a.y) / (b.y - a.y), 0.0, 1.0);
                const double t1 = std::clamp((double(j + 1) * s + m - a.y) / (b.y - a.y), 0.0, 1.0);
                const double x0 = a.x + t0 * (b.x - a.x), x1 = a.x + t1 * (b.x - a.x);
                xl = std::min(x0, x1);
                xh = std::max(x0, x1);
            }
            uint8_t* row = border.data() + size_t((j - r0) * width);
            for (int64_t i = clampColumn(xl - m); i <= clampColumn(xh + m); ++i)
                row[i - c0] = 1;
            // Crossings with the row's centre line give the filled area (even-odd, half-open ends).
            const double yc = (double(j) + 0.5) * s;
            if ((a.y <= yc) != (b.y <= yc))
                found.emplace_back(j - r0, a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
        }
    }
    // The crossings sorted by row, then by x within each row.
    rowStart.assign(size_t(height) + 1, 0);
    for (const auto& f : found)
        ++rowStart[size_t(f.first) + 1];
    for (size_t r = 0; r < size_t(height); ++r)
        rowStart[r + 1] += rowStart[r];
    crossings.resize(found.size());
    for (const auto& f : found)
        crossings[rowStart[size_t(f.first)]++] = f.second;
    for (size_t r = size_t(height); r > 0; --r)
        rowStart[r] = rowStart[r - 1];
    rowStart[0] = 0;
    for (int64_t j = r0; j <= r1; ++j) {
        double* const first = crossings.data() + rowStart[size_t(j - r0)];
        double* const last = crossings.data() + rowStart[size_t(j - r0) + 1];
        std::sort(first, last);
        const size_t count = size_t(last - first);
        size_t left = 0;
        for (int64_t i = c0; i <= c1; ++i) {
            const double cx = (double(i) + 0.5) * s;
            while (left < count && first[left] < cx)
                ++left;
            if (left % 2 == 1 && !border[size_t((j - r0) * width + (i - c0))])
                visit(i, j);
        }
    }
    TrimList(border);
    TrimList(found);
    TrimList(rowStart);
    TrimList(crossings);
    return true;
}

// The cells (column, row) that ForEachInnerCell gives row by row, ordered by column and by row within each
// (a stable count by column; columns are never negative here).
void SortByColumn(const std::vector<std::pair<int64_t, int64_t>>& rowOrder, std::vector<std::pair<int64_t, int64_t>>& sorted)
{
    thread_local std::vector<size_t> columnStart;
    int64_t lastColumn = -1;
    for (const auto& c : rowOrder)
        lastColumn = std::max(lastColumn, c.first);
    columnStart.assign(size_t(lastColumn + 2), 0);
    for (const auto& c : rowOrder)
        ++columnStart[size_t(c.first) + 1];
    for (size_t c = 0; c + 1 < columnStart.size(); ++c)
        columnStart[c + 1] += columnStart[c];
    sorted.resize(rowOrder.size());
    for (const auto& c : rowOrder)
        sorted[columnStart[size_t(c.first)]++] = c;
    TrimList(columnStart);
}

} // namespace

void OccupancyGrid::Reset(const std::vector<PackChart>& charts)
{
    columns.clear();
    cell = 0.0;
    std::vector<double> sides;
    double boxArea = 0.0;
    size_t oneTriangle = 0;
    for (const PackChart& chart : charts) {
        if (chart.orientations.empty() || chart.outline.empty())
            continue;
        const Vec2& size = chart.orientations[0].boundsSize;
        sides.push_back(std::max(size.x, size.y));
        boxArea += size.x * size.y;
        if (chart.points.size() == 3)
            ++oneTriangle;
    }
    if (sides.empty())
        return;
    const GridResolution resolution = 2 * oneTriangle > sides.size() ? triangleCharts : boxFillingCharts;
    cellBudget = resolution.cellBudget;
    // The smaller charts (a tenth of them are smaller still) set the cell.
    const size_t tenth = sides.size() / 10;
    std::nth_element(sides.begin(), sides.begin() + tenth, sides.end());
    const double s = std::max(sides[tenth] / resolution.cellsPerSmallChart, std::sqrt(4.0 * boxArea / cellBudget));
    if (s > 0.0 && std::isfinite(s))
        cell = s;
}

void OccupancyGrid::UpdateSkips(Column& column, size_t firstChanged, size_t lastChanged)
{
    auto& gaps = column.gaps;
    const size_t n = gaps.size();
    if (n == 0)
        return;
    for (size_t level = 0; level < longGaps.size(); ++level) {
        // Entries below the change depend on it only through the chain: stop where it is unchanged.
        for (size_t i = std::min(lastChanged + 1, n - 1) + 1; i-- > 0;) {
            const uint32_t above = i + 1 < n ? gaps[i + 1].skip[level] : noSkip;
            const uint32_t value = gaps[i].end - gaps[i].begin >= longGaps[level] ? 0
                                   : above != noSkip                               ? above + 1
                                                                                   : noSkip;
            if (i < firstChanged && gaps[i].skip[level] == value)
                break;
            gaps[i].skip[level] = value;
        }
    }
}

void OccupancyGrid::FileRows(Column& column, uint32_t low, uint32_t high)
{
    const uint32_t oldTop = column.top;
    column.top = std::max(oldTop, high + 1);
    auto& gaps = column.gaps;
    if (low >= oldTop) {
        // The rows between the old top and these become a free run of their own.
        if (low > oldTop) {
            gaps.push_back(Gap{oldTop, low, {}});
            UpdateSkips(column, gaps.size() - 1, gaps.size() - 1);
        }
        return;
    }
    // Cut the rows below the old top out of the free runs they meet: runs wholly inside go, the first and
    // the last may keep a part below and above.
    const uint32_t cutEnd = std::min(high + 1, oldTop);
    auto byEnd = [](uint32_t r, const Gap& g) { return r < g.end; };
    const size_t first = size_t(std::upper_bound(gaps.begin(), gaps.end(), low, byEnd) - gaps.begin());
    size_t last = first;
    while (last < gaps.size() && gaps[last].begin < cutEnd)
        ++last;
    if (last == first)
        return; // every row was filed already
    Gap kept[2];
    size_t keptCount = 0;
    if (gaps[first].begin < low)
        kept[keptCount++] = Gap{gaps[first].begin, low, {}};
    if (gaps[last - 1].end > cutEnd)
        kept[keptCount++] = Gap{cutEnd, gaps[last - 1].end, {}};
    const auto at = std::ptrdiff_t(first);
    gaps.erase(gaps.begin() + at, gaps.begin() + std::ptrdiff_t(last));
    gaps.insert(gaps.begin() + at, kept, kept + keptCount);
    UpdateSkips(column, first, first + std::max<size_t>(keptCount, 1) - 1);
}

uint32_t OccupancyGrid::FreeRowsFrom(const Column& column, uint32_t row, uint32_t count)
{
    const auto& gaps = column.gaps;
    // The longest level that the run needs at least.
    size_t level = longGaps.size();
    while (level > 0 && longGaps[level - 1] > count)
        --level;
    // Packed columns mostly hold no free run that long at all.
    if (gaps.empty() || (level > 0 && gaps[0].skip[level - 1] == noSkip))
        return std::max(row, column.top);
    // Drops start at the floor and end above the highest run: both need no search.
    if (row >= gaps.back().end)
        return std::max(row, column.top);
    auto byEnd = [](uint32_t r, const Gap& g) { return r < g.end; };
    size_t i = row < gaps.front().end ? 0 : size_t(std::upper_bound(gaps.begin(), gaps.end(), row, byEnd) - gaps.begin());
    while (i < gaps.size()) {
        const uint32_t from = std::max(row, gaps[i].begin);
        if (gaps[i].end - from >= count)
            return from;
        ++i;
        if (level > 0 && i < gaps.size()) {
            // Gaps shorter than the level cannot hold the run: go to the next long one.
            const uint32_t skip = gaps[i].skip[level - 1];
            if (skip == noSkip)
                break;
            i += skip;
        }
    }
    return std::max(row, column.top);
}

void OccupancyGrid::AddPlacedChart(const PackChart& chart)
{
    if (cell == 0.0)
        return;
    const Vec2 lo = chart.position;
    const Vec2 hi = chart.position + chart.boundsSize;
    // Far outside the layout's square (a locked chart out in UV space) the cells are not worth filing.
    const double limit = std::sqrt(cellBudget) * 4.0 * cell;
    if (lo.x < 0.0 || lo.y < 0.0 || hi.x > limit || hi.y > limit)
        return;
    // Filed a column's run of rows at a time: the cells come row by row.
    thread_local std::vector<std::pair<int64_t, int64_t>> visited;
    thread_local std::vector<std::pair<int64_t, int64_t>> cells;
    visited.clear();
    ForEachInnerCell(chart.outline, lo, hi, cell, [&](int64_t i, int64_t j) { visited.emplace_back(i, j); });
    SortByColumn(visited, cells);
    for (size_t k = 0; k < cells.size();) {
        const int64_t i = cells[k].first;
        size_t end = k + 1;
        while (end < cells.size() && cells[end].first == i && cells[end].second == cells[end - 1].second + 1)
            ++end;
        if (size_t(i) >= columns.size())
            columns.resize(size_t(i) + 1);
        FileRows(columns[size_t(i)], static_cast<uint32_t>(cells[k].second), static_cast<uint32_t>(cells[end - 1].second));
        k = end;
    }
    TrimList(visited);
    TrimList(cells);
}

PACKER_ROUNDING_CLONES double OccupancyGrid::SkipFilled(const std::vector<InnerCellRun>& runs, double x, double y,
                                                       double ceiling) const
{
    if (cell == 0.0 || runs.empty())
        return y;
    // The candidate only moves up: each run keeps its column.
    constexpr size_t most = 64;
    const Column* column[most];
    size_t n = 0;
    const double perCell = 1.0 / cell;
    for (size_t k = 0; k < runs.size() && k < most; ++k) {
        const double c = std::floor((x + runs[k].x) * perCell);
        column[k] = c >= 0.0 && c < double(columns.size()) ? &columns[size_t(c)] : nullptr;
        n = k + 1;
    }
    for (bool moved = true; moved;) {
        moved = false;
        for (size_t k = 0; k < n; ++k) {
            if (column[k] == nullptr)
                continue;
            const double offset = runs[k].y;
            // Rows below the grid are free: only the run's part from row 0 up has to find free rows.
            const double bottom = std::floor((y + offset) * perCell);
            const double rows = double(runs[k].rows) + std::min(bottom, 0.0);
            if (rows <= 0.0 || bottom >= double(column[k]->top))
                continue;
            const uint32_t from = static_cast<uint32_t>(std::max(bottom, 0.0));
            const uint32_t free = FreeRowsFrom(*column[k], from, static_cast<uint32_t>(rows));
            if (free == from)
                continue;
            // Every lower start of the run meets a filed cell: move its lowest cell up to the free rows.
            double next = std::max(y, double(free) * cell - offset);
            while (std::floor((next + offset) * perCell) < double(free))
                next = std::nextafter(next, HUGE_VAL);
            y = next;
            if (y > ceiling)
                return y;
            moved = true;
        }
    }
    return y;
}

std::vector<InnerCellRun> InnerCellRuns(const std::vector<OutlineSegment>& outline, const Vec2& boundsSize, double s,
                                        size_t limit)
{
    thread_local std::vector<std::pair<int64_t, int64_t>> visited;
    thread_local std::vector<std::pair<int64_t, int64_t>> cells;
    visited.clear();
    ForEachInnerCell(outline, Vec2{0.0, 0.0}, boundsSize, s, [&](int64_t i, int64_t j) { visited.emplace_back(i, j); });
    SortByColumn(visited, cells);
    std::vector<InnerCellRun> runs;
    for (size_t k = 0; k < cells.size(); ++k) {
        if (k > 0 && cells[k - 1].first == cells[k].first && cells[k - 1].second + 1 == cells[k].second) {
            ++runs.back().rows;
            continue;
        }
        runs.push_back({(double(cells[k].first) + 0.5) * s, (double(cells[k].second) + 0.5) * s, 1});
    }
    TrimList(visited);
    TrimList(cells);
    if (runs.size() > limit) {
        std::vector<InnerCellRun> spread;
        for (size_t k = 0; k < limit; ++k)
            spread.push_back(runs[k * runs.size() / limit]);
        runs = std::move(spread);
    }
    return runs;
}

} // namespace StrandelVectorPacker
