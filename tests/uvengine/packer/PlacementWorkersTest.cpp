// The placement scanners: a worker thread that gets no processor (another program holds it) must hold up
// no chart, and the charts must land where they land when every worker runs.

#include "PackerFixture.h"
#include "packer/OrientationReduction.h"
#include "packer/PackingPass.h"
#include "packer/PlacementWorkers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

using namespace StrandelVectorPacker;
using namespace StrandelVectorPacker::testing;

namespace {

// Holds the bodies of chosen threads back until it is opened (or, should a scan wait for one of them,
// until a generous time has passed, so that the fault fails the test instead of hanging it).
class ThreadGate {
public:
    explicit ThreadGate(std::set<int> held) : held(std::move(held)) {}

    ThreadStarter Starter()
    {
        return [this](std::function<void()> body) {
            const bool hold = held.count(started++) > 0;
            return std::thread([this, hold, body = std::move(body)] {
                if (hold) {
                    std::unique_lock<std::mutex> lock(mutex);
                    if (!condition.wait_for(lock, std::chrono::seconds(30), [&] { return open; }))
                        timedOut = true;
                }
                body();
            });
        };
    }
    void Open()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            open = true;
        }
        condition.notify_all();
    }
    bool TimedOut()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return timedOut;
    }

private:
    std::set<int> held;
    int started = 0;
    std::mutex mutex;
    std::condition_variable condition;
    bool open = false;
    bool timedOut = false;
};

struct Placed {
    uint32_t orientation;
    Vec2 position;
    bool operator==(const Placed&) const = default;
};

// Places every chart of one pass of the input with the given scanners, the way a pass of the packer does
// (without its start-height hint), and returns where each went. The gate opens once all are placed.
std::vector<Placed> PlaceAll(const uvtest::TriangleCharts& input, uint32_t scanners, ThreadGate& gate)
{
    std::vector<Vec2> points = InputPoints(input);
    const std::vector<uint32_t> triangleCharts = StrandelUnwrapper::ExtractCharts(input.adjacency);
    PackPass pass;
    InitPackPass(pass, points, input.triangles, triangleCharts, 1, 1e-8, 1.0, {});
    PrepareBaseCharts(pass, std::vector<uint8_t>(triangleCharts.size(), 0));
    const auto params = MakeParams(PackSettings{});

    PackerState state;
    const uint32_t segmentCapacity = ArrangePassCharts(pass, 0.002, state.charts, state.pointCharts, false,
                                                       params.rotationSteps, params.rotationAngle);
    state.step = pass.maxChartSize * 0.01;
    state.placedIndex.Reset(pass.maxChartSize);
    state.occupancy.Reset(state.charts);
    state.stats.Reset(state.charts.size(), state.aspect, state.tolerance);
    state.startThread = gate.Starter();

    std::vector<Placed> placed;
    {
        PlacementWorkers workers(state, scanners, segmentCapacity);
        for (uint32_t i = 0; i < state.charts.size(); ++i) {
            PackChart& chart = state.charts[i];
            if (chart.outline.empty()) {
                placed.push_back({0, {0.0, 0.0}});
                continue;
            }
            for (ChartOrientation& o : chart.orientations)
                o.innerCells = InnerCellRuns(o.outline, o.boundsSize, state.occupancy.CellSize(), 16);
            const double xEnd = state.usedExtent.x + state.step;
            const PlacementResult best = workers.FindPosition(i, {0.0, 0.0}, state.step, xEnd);
            placed.push_back({best.orientation, best.position});
            CommitPlacementByIndex(chart, best.orientation, best.position.x, best.position.y);
            state.usedExtent = componentMax(state.usedExtent, chart.position + chart.boundsSize);
            state.placedIndex.Insert(i, best.position.x, best.position.y, best.position.x + chart.boundsSize.x,
                                     best.position.y + chart.boundsSize.y);
            state.occupancy.AddPlacedChart(chart);
            state.stats.Add(chart.boundsSize.x * chart.boundsSize.y, state.usedExtent.x / state.usedExtent.y);
        }
        gate.Open();
    }
    return placed;
}

} // namespace

TEST(PlacementWorkers, WorkersWithoutAProcessorHoldUpNoChartAndChangeNoPosition)
{
    const uvtest::TriangleCharts input = uvtest::ToTriangleCharts(uvtest::GenerateCharts(uvtest::MixedCharts(60), 4));
    constexpr uint32_t scanners = 4; // the driver's thread and worker threads 0, 1 and 2
    ThreadGate running({});
    const std::vector<Placed> expected = PlaceAll(input, scanners, running);
    ASSERT_GE(expected.size(), 60u);

    const std::set<int> heldCases[] = {{1}, {0, 2}, {0, 1, 2}};
    for (const std::set<int>& held : heldCases) {
        ThreadGate gate(held);
        const std::vector<Placed> placed = PlaceAll(input, scanners, gate);
        EXPECT_FALSE(gate.TimedOut()) << held.size() << " held: a chart waited for a thread that never ran";
        EXPECT_EQ(placed, expected) << held.size() << " held";
    }
}
