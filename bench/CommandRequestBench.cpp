// Times one command-mode request of a large object, stage by stage (decode, validate, weld, pack,
// encode) in both message forms, and once more end to end through the real executable, so that the
// protocol's own cost shows beside the packer's. The engine's warnings are printed with the object's name
// in front, as the window's messages show them.
//
// Usage: command_request_bench [grid size, default 512] [chart block, default 16]
//        command_request_bench --triangles N [texture size, default 4096]
//
// --triangles packs one object of N triangles, each its own chart (as scanned meshes come), in the binary
// form only, with 2 pixels of padding.

#include "ChildProcess.h"
#include "CmdHandler.h"
#include "CmdTestMessages.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

namespace {

const std::vector<CmdGeometry>* benchObjects = nullptr;

void printWarning(int32_t type, int32_t objectIndex, const char* text)
{
    if (type != 1 || text == nullptr)
        return;
    const bool named = benchObjects != nullptr && objectIndex >= 0 && size_t(objectIndex) < benchObjects->size();
    if (named)
        std::printf("  warning: Object %s: %s\n", (*benchObjects)[size_t(objectIndex)].name.c_str(), text);
    else
        std::printf("  warning: %s\n", text);
}

double secondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void report(const char* stage, double seconds) { std::printf("  %-22s %9.1f ms\n", stage, seconds * 1000.0); }

void benchInProcess(CmdConverterType type, const std::string& body)
{
    CmdHandler handler(type);
    CmdOptions options;
    bool ok = true;
    report("decode", secondsOf([&] { ok = CmdHandler::getConverter()->decode(body, options, handler.objects, handler.error); }));
    if (ok)
        report("validate", secondsOf([&] { ok = handler.validateObjects(); }));
    if (!ok) {
        std::printf("  request refused: %s\n", handler.error.c_str());
        return;
    }
    report("weld", secondsOf([&] { handler.weldUVVertices(); }));

    CmdHandler::CmdResultStorage storage;
    std::vector<StrandelLib::SimpleLibObject> libObjects;
    StrandelLib::StrandelLibOptions engineOptions{};
    report("engine views", secondsOf([&] {
        storage.resize(handler.objects.size());
        libObjects = handler.prepareLibObjects(storage);
        engineOptions = CmdHandler::createPackOptions(options);
        engineOptions.progressCallback = nullptr;  // progress frames would land in this program's output
        engineOptions.statusCallback = printWarning;
    }));
    benchObjects = &handler.objects;
    bool packed = false;
    report("pack (engine)", secondsOf([&] { packed = handler.pack(engineOptions, libObjects, storage); }));
    if (!packed) {
        std::printf("  pack failed: %s\n", handler.error.c_str());
        return;
    }
    std::string reply;
    report("encode result", secondsOf([&] { reply = CmdHandler::getConverter()->encode(handler.objects, handler.coverage, handler.density); }));
    benchObjects = nullptr;
    std::printf("  reply %.1f MB, coverage %.3f, density %.2f px/unit\n", reply.size() / 1e6, handler.coverage, handler.density);
}

void benchProcess(const char* form, const std::vector<std::string>& arguments, const std::string& body)
{
    const cmdtest::ChildRun run = cmdtest::runChild(QUENNIX_EXECUTABLE, arguments, cmdtest::frame(body));
    std::printf("  %-22s %9.1f ms (%zu frames, exit code %d)\n", form, run.seconds * 1000.0, run.frames.size(), run.exitCode);
}

} // namespace

int main(int argc, char** argv)
{
    CmdOptions options;
    options.width = 4096;
    options.height = 4096;
    if (argc > 2 && std::strcmp(argv[1], "--triangles") == 0) {
        const auto count = uint32_t(std::strtoul(argv[2], nullptr, 10));
        options.width = options.height = argc > 3 ? uint32_t(std::strtoul(argv[3], nullptr, 10)) : 4096;
        CmdGeometry object = cmdtest::separateTriangles(1, "Scan", count == 0 ? 1 : count);
        object.options.unwrapMode = 0;
        std::printf("one object \"%s\": %zu triangles, each its own chart, %u px, %.0f px padding\n",
                    object.name.c_str(), object.polygons.size(), options.width, options.padding);
        const std::string binary = cmdtest::binaryRequest(options, {object});
        std::printf("binary request, %.1f MB:\n", binary.size() / 1e6);
        benchInProcess(CmdConverterType::Binary, binary);
        std::printf("end to end through the executable (start, pipes, all stages):\n");
        benchProcess("binary", {"connect"}, binary);
        return 0;
    }
    const uint32_t size = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 10)) : 512;
    const uint32_t block = argc > 2 ? uint32_t(std::strtoul(argv[2], nullptr, 10)) : 16;
    CmdGeometry object = cmdtest::blockChartGrid(1, "Large", size, size, block == 0 ? 1 : block);

    std::printf("one object: %u x %u quads (%zu polygons, %zu corners, %zu UV vertices before welding), "
                "charts of %u x %u quads\n",
                size, size, object.polygons.size(), object.geoIndices.size(), object.uvVertices.size(), block, block);

    // Every chart free to move: 0 in the binary form (which maps 1 and 4 to "keep all"), 1 in JSON.
    object.options.unwrapMode = 0;
    const std::string binary = cmdtest::binaryRequest(options, {object});
    object.options.unwrapMode = 1;
    const std::string json = cmdtest::jsonRequest(options, {object});

    std::printf("binary request, %.1f MB:\n", binary.size() / 1e6);
    benchInProcess(CmdConverterType::Binary, binary);
    std::printf("JSON request, %.1f MB:\n", json.size() / 1e6);
    benchInProcess(CmdConverterType::Json, json);

    std::printf("end to end through the executable (start, pipes, all stages):\n");
    benchProcess("binary", {"connect"}, binary);
    benchProcess("JSON", {"connect", "json"}, json);
    return 0;
}
