#pragma once

#include "CmdConverter.h"
#include "CmdRecords.h"

#include <StrandelLib.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Serves exactly one packing request of a host plug-in: one frame in on stdin, progress frames and one
// final frame (result or error) out on stdout. Runs on the main thread only.
class CmdHandler {
public:
    // The engine's output slots, one per object. Sized before the engine objects point into it and
    // not resized until the engine's results are released.
    struct CmdResultStorage {
        std::vector<double*> resultVertices;
        std::vector<uint32_t> numResultVertices;
        std::vector<uint32_t*> resultIndices;

        void resize(size_t count);
    };

    explicit CmdHandler(CmdConverterType type);
    ~CmdHandler();
    CmdHandler(const CmdHandler&) = delete;
    CmdHandler& operator=(const CmdHandler&) = delete;

    // The process's converter; a binary one is made when there is none.
    static CmdConverter* getConverter();

    // The whole request. Always returns 0: the host learns the outcome from the final frame.
    int run();

    // Steps of run().
    // False when the request could not be received whole; `error` then says why.
    bool readBinaryInput(std::string& payload);
    bool validateObjects();
    void weldUVVertices();
    std::vector<StrandelLib::SimpleLibObject> prepareLibObjects(CmdResultStorage& storage);
    static StrandelLib::StrandelLibOptions createPackOptions(const CmdOptions& options);
    bool pack(const StrandelLib::StrandelLibOptions& options, const std::vector<StrandelLib::SimpleLibObject>& libObjects,
              CmdResultStorage& storage);
    void writeResultsToGeometryData(const CmdResultStorage& storage);
    void sendFinalOutput(bool success);

    // The engine's progress callback here: sends at most one progress frame per second, never cancels.
    static int32_t ProgressCallback(double progress);
    // True when a whole second has passed since `lastSend`; then `now` becomes the last send time.
    static bool isProgressDue(std::chrono::steady_clock::time_point& lastSend, std::chrono::steady_clock::time_point now);
    // Keeps the engine's first warning about each object (the reason when it skips one) and the object whose
    // failure ended the call.
    static void StatusCallback(int32_t type, int32_t objectIndex, const char* text);

    std::vector<CmdGeometry> objects;
    double coverage = 0.0;
    double density = 0.0;
    std::string error;

private:
    static std::unique_ptr<CmdConverter> converter;
    static std::chrono::steady_clock::time_point lastSendTime;
    static std::map<int32_t, std::string> objectWarnings;
    static std::map<int32_t, std::string> objectFailures;

    // The text for an object that the engine left without results, if it said why.
    std::optional<std::string> skippedObjectError(const CmdResultStorage& storage) const;
    // The engine's failure text with the name of the object that failed, when the engine named it.
    std::optional<std::string> failedObjectError() const;
    // Reads and decodes the request; false with `error` set when that fails.
    bool receiveRequest(CmdOptions& options);
};
