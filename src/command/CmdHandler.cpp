/*
 * Carries one request from stdin to its reply on stdout: receive, decode, validate, weld, pack and
 * send. The steps share `objects`, and a step that fails leaves its reason in `error`, which
 * becomes the final message. The converter, the send time and the two message maps are static
 * because the static callbacks have no handler to work on. pack() clears the maps before the
 * engine call and reads them afterwards to name the object behind a failure.
 */
#include "CmdHandler.h"

#include "CmdFraming.h"
#include "CmdObjectErrors.h"
#include "CmdUVWelding.h"
#include "HiddenText.h"

#include <cstdio>
#include <exception>

namespace {

constinit HiddenText emptyRequest("The request contains no objects.");
constinit HiddenText truncatedLead("The request ended early: ");
constinit HiddenText truncatedMiddle(" of ");
constinit HiddenText truncatedTail(" announced bytes arrived.");
constinit HiddenText requestFailed("The request could not be processed: ");

} // namespace

std::unique_ptr<CmdConverter> CmdHandler::converter;
// Set during static initialisation: no progress frame goes out in the process's first second.
std::chrono::steady_clock::time_point CmdHandler::lastSendTime = std::chrono::steady_clock::now();
std::map<int32_t, std::string> CmdHandler::objectWarnings;
std::map<int32_t, std::string> CmdHandler::objectFailures;

CmdHandler::CmdHandler(CmdConverterType type)
{
    // Replaces the converter of the whole process, not one owned by this handler alone.
    converter = CmdConverter::makeConverter(type);
}

CmdHandler::~CmdHandler()
{
    converter.reset();
}

CmdConverter* CmdHandler::getConverter()
{
    if (!converter)
        converter = CmdConverter::makeConverter(CmdConverterType::Binary);
    return converter.get();
}

int CmdHandler::run()
{
    bool success = false;
    try {
        CmdOptions options;
        // Welding and packing rely on validated lists, so nothing below runs unless both steps
        // succeed.
        if (receiveRequest(options) && validateObjects()) {
            weldUVVertices();
            // Declared ahead of the engine objects that point into it, and it lives until pack()
            // has released the results.
            CmdResultStorage storage;
            storage.resize(objects.size());
            const std::vector<StrandelLib::SimpleLibObject> libObjects = prepareLibObjects(storage);
            success = pack(createPackOptions(options), libObjects, storage);
        }
    } catch (const std::exception& e) {
        // Running out of memory outside decoding (welding, building the engine's views) lands here.
        error = requestFailed.get() + std::string(e.what());
        success = false;
    }
    sendFinalOutput(success);
    return 0;
}

bool CmdHandler::receiveRequest(CmdOptions& options)
{
    // The payload is dropped before packing: for a large object it is tens of megabytes.
    std::string payload;
    // Decoding is skipped after a failed read, which keeps the reason already in `error`.
    return readBinaryInput(payload) && getConverter()->decode(payload, options, objects, error);
}

bool CmdHandler::readBinaryInput(std::string& payload)
{
    ReceivedFrame frame = readFrame(stdin);
    // Input that ends before a full length passes as an empty payload; the binary decoder then
    // refuses it as incomplete.
    payload = std::move(frame.payload);
    if (frame.status != FrameStatus::Truncated)
        return true;
    // Decoding zeros in place of the missing bytes could pack wrong data and report success.
    error = truncatedLead.get() + std::to_string(payload.size()) + truncatedMiddle.get()
        + std::to_string(frame.announced) + truncatedTail.get();
    return false;
}

bool CmdHandler::validateObjects()
{
    if (objects.empty()) {
        error = emptyRequest.get();
        return false;
    }
    for (CmdGeometry& object : objects) {
        if (!object.validate()) {
            // The first invalid object fails the whole request; later objects are not checked.
            error = object.error;
            return false;
        }
    }
    return true;
}

void CmdHandler::weldUVVertices()
{
    // The leading :: picks the free function; without it the name would find this member, which
    // takes no argument.
    for (CmdGeometry& object : objects)
        ::weldUVVertices(object);
}

bool CmdHandler::pack(const StrandelLib::StrandelLibOptions& options,
                      const std::vector<StrandelLib::SimpleLibObject>& libObjects, CmdResultStorage& storage)
{
    // The maps are keyed by object index and outlive a call, so old entries would be blamed on the
    // wrong objects.
    objectWarnings.clear();
    objectFailures.clear();
    char* engineText = nullptr;
    const auto count = static_cast<uint32_t>(libObjects.size());
    const int32_t result =
        StrandelLib::PackObjects(&options, libObjects.data(), count, &engineText, &coverage, &density);
    // Copied into a string here because the engine's text is handed to FreePackResults() below.
    if (engineText != nullptr)
        error = engineText;

    bool success = result == StrandelLib::PackSucceeded;
    // An object the engine skipped would come back without UVs under a success reply; the host gets the
    // engine's reason instead. The same reason stands in when a failure comes without a text.
    const std::optional<std::string> skipped = skippedObjectError(storage);
    // A skipped object turns success into failure. When the call failed with its own text, that
    // text stays and failedObjectError() may add the object's name.
    if (skipped && (success || error.empty())) {
        error = *skipped;
        success = false;
    } else if (!success) {
        if (const std::optional<std::string> failed = failedObjectError())
            error = *failed;
    }
    if (success) {
        try {
            // Caught here and not in run(), so that an exception still reaches the release of the
            // engine's results below.
            writeResultsToGeometryData(storage);
        } catch (const std::exception& e) {
            error = requestFailed.get() + std::string(e.what());
            success = false;
        }
    }
    StrandelLib::FreePackResults(libObjects.data(), count, &engineText);
    return success;
}

std::optional<std::string> CmdHandler::skippedObjectError(const CmdResultStorage& storage) const
{
    for (const auto& [index, reason] : objectWarnings) {
        // A warning alone is no failure: it counts only if the object got no result vertices. The
        // index comes from the engine and is checked before use; the map's order makes the lowest
        // matching index win.
        if (index >= 0 && size_t(index) < objects.size() && storage.numResultVertices[size_t(index)] == 0)
            return objectErrorText(objects[size_t(index)].name, reason);
    }
    return std::nullopt;
}

std::optional<std::string> CmdHandler::failedObjectError() const
{
    for (const auto& [index, reason] : objectFailures) {
        // The stored reason must equal the call's error text, so the name is added only to the
        // failure it belongs to.
        if (index >= 0 && size_t(index) < objects.size() && reason == error)
            return objectErrorText(objects[size_t(index)].name, reason);
    }
    return std::nullopt;
}

void CmdHandler::sendFinalOutput(bool success)
{
    CmdConverter* form = getConverter();
    std::string body;
    try {
        // Encoding a result can throw, for example when memory runs out; nothing has been written
        // by then, so an error message can still take its place.
        body = success ? form->encode(objects, coverage, density) : form->encodeError(error);
    } catch (const std::exception& e) {
        // A result too large to encode still ends in one final message.
        body = form->encodeError(requestFailed.get() + std::string(e.what()));
    }
    writeFrame(stdout, body);
}

bool CmdHandler::isProgressDue(std::chrono::steady_clock::time_point& lastSend, std::chrono::steady_clock::time_point now)
{
    if (now - lastSend < std::chrono::seconds(1))
        return false;
    // The time moves on only when a frame is due. With calls 1.1, 1.9 and 2.2 seconds after the
    // last send, the first and third are due: the second comes just 0.8 seconds after the first.
    lastSend = now;
    return true;
}

int32_t CmdHandler::ProgressCallback(double progress)
{
    if (isProgressDue(lastSendTime, std::chrono::steady_clock::now()))
        writeFrame(stdout, getConverter()->encodeProgress(progress));
    return 0;
}

void CmdHandler::StatusCallback(int32_t type, int32_t objectIndex, const char* text)
{
    constexpr int32_t warning = 1;
    constexpr int32_t failure = 2;
    if (objectIndex < 0 || text == nullptr)
        return;
    // try_emplace() leaves an existing entry alone, so the first text for each object stays. The
    // maps hold strings, so the text is copied and the engine's pointer is not kept.
    if (type == warning)
        objectWarnings.try_emplace(objectIndex, text);
    else if (type == failure)
        objectFailures.try_emplace(objectIndex, text);
}
