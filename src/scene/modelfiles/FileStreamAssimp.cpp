/*
 * Keeps an FBX file in memory behind the FBX SDK's stream interface, so that importer and exporter
 * work on a byte buffer while the model-file worker deals with the real file. For import, Open
 * fills the buffer through readBufferFromAssimp, and Read and the seek calls then walk over it.
 * For export, Write collects the exporter's bytes, and writeBufferToAssimp must be called
 * afterwards to produce the file. All of them share one position, which moveTo and Write keep
 * between 0 and kMaxSize, and failures are left in the error fields for the caller to fetch.
 */
#include "FileStreamAssimp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>

#include "FileFormatHandler.h"
#include "ModelFileWorker.h"
#include "StringHelper.h"
#include <SafeLog.h>

namespace {

// Only the extensions that the open dialog offers reach Assimp, whatever else it could read.
bool isImportExtension(const std::string& path, std::string& error)
{
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    std::string extension;
    // A dot counts only after the last slash: "/a.b/model" has no extension, while
    // "/a.b/Model.OBJ" gives "obj".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        extension = StringHelper::toLowerAscii(path.substr(dot + 1));
    if (FileFormatHandler::get().getImportFormats().contains(extension))
        return true;
    error = extension.empty() ? "The file name has no extension of a supported model format."
                              : "Files of type \"" + extension + "\" are not supported.";
    return false;
}

// Assimp's own identity test: every element within 0.01.
bool isIdentity(const std::array<double, 16>& rows)
{
    // The comparison is negated so that a NaN element, for which every comparison is false, makes
    // the matrix count as not identity.
    for (int i = 0; i < 16; ++i)
        if (!(std::abs(rows[static_cast<std::size_t>(i)] - modelworker::kIdentityRows[static_cast<std::size_t>(i)]) <= 0.01))
            return false;
    return true;
}

} // namespace

FileStreamAssimp::FileStreamAssimp(const std::string& path, SceneContainer::SceneMetadata* metadata,
                                   const std::string& exportFormat)
    : writeMode(!exportFormat.empty()), metadata(metadata), path(path), exportFormat(exportFormat)
{
}

FileStreamAssimp::~FileStreamAssimp()
{
    state = eClosed;
    position = 0;
}

fbxsdk::FbxStream::EState FileStreamAssimp::GetState() { return state; }

bool FileStreamAssimp::Open(void*)
{
    // A buffer that already holds data is not imported again, so reopening a read stream just
    // starts over at byte 0. A failed import returns before the state changes.
    if (!writeMode && buffer.empty() && !readBufferFromAssimp())
        return false;
    position = 0;
    state = eOpen;
    return true;
}

// The bytes have to outlive closing, because writeBufferToAssimp sends them to the worker after
// the exporter has finished.
bool FileStreamAssimp::Close()
{
    position = 0;
    state = eClosed;
    return true;
}

bool FileStreamAssimp::Flush() { return true; }

// Const because Read may need it too. A later failure replaces the text, and later successes do
// not clear it; ClearError does.
void FileStreamAssimp::fail(const std::string& text) const
{
    error = 1;
    errorText = text;
}

std::size_t FileStreamAssimp::Write(const void* data, fbxsdk::FbxUInt64 size)
{
    if (size == 0)
        return 0;
    const auto start = static_cast<std::uint64_t>(position);
    // The room left is computed by subtraction, since start + size could wrap around for a huge
    // size. The position never exceeds kMaxSize, so the subtraction cannot wrap either.
    if (!data || size > std::uint64_t(kMaxSize) - start) {
        fail("Failed to write " + std::to_string(size) + " bytes to output");
        return 0;
    }
    const std::uint64_t end = start + size;
    try {
        // Writing inside the buffer never shortens it: with 10 bytes and position 4, writing 3
        // replaces bytes 4 to 6. From position 12, writing 2 grows it to 14, with bytes 10 and 11
        // set to 0xFF.
        if (end > buffer.size())
            buffer.resize(static_cast<std::size_t>(end), 0xFF);
    } catch (const std::exception&) {
        // The position has not moved yet, so a failed allocation leaves the stream where it was.
        fail("Failed to write " + std::to_string(size) + " bytes to output");
        return 0;
    }
    std::memcpy(buffer.data() + start, data, static_cast<std::size_t>(size));
    position = static_cast<std::int64_t>(end);
    return static_cast<std::size_t>(size);
}

std::size_t FileStreamAssimp::Read(void* data, fbxsdk::FbxUInt64 size) const
{
    if (size == 0 || !data || position < 0 || std::uint64_t(position) >= buffer.size())
        return 0;
    const std::uint64_t available = buffer.size() - std::uint64_t(position);
    // A short read is not an error: with 10 bytes and position 8, asking for 5 returns 2, and the
    // next call returns 0.
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(size, available));
    std::memcpy(data, buffer.data() + position, n);
    position += static_cast<std::int64_t>(n);
    return n;
}

int FileStreamAssimp::GetReaderID() const { return 0; }

int FileStreamAssimp::GetWriterID() const { return 0; }

bool FileStreamAssimp::moveTo(std::int64_t target)
{
    if (target < 0 || target > kMaxSize) {
        fail("Refused to move the stream position to " + std::to_string(target));
        return false;
    }
    position = target;
    return true;
}

void FileStreamAssimp::Seek(const fbxsdk::FbxInt64& offset, const fbxsdk::FbxFile::ESeekPos& seekPos)
{
    // Offsets beyond the largest stream are refused before they are added, so nothing overflows.
    if (offset < -kMaxSize || offset > kMaxSize) {
        fail("Refused to move the stream position by " + std::to_string(offset));
        return;
    }
    switch (seekPos) {
    case fbxsdk::FbxFile::eBegin:
        moveTo(offset);
        break;
    case fbxsdk::FbxFile::eCurrent:
        moveTo(position + offset);
        break;
    case fbxsdk::FbxFile::eEnd:
        moveTo(static_cast<std::int64_t>(buffer.size()) + offset);
        break;
    }
}

fbxsdk::FbxInt64 FileStreamAssimp::GetPosition() const { return position; }

void FileStreamAssimp::SetPosition(fbxsdk::FbxInt64 target)
{
    // Unlike Seek, this cannot leave a gap: in a buffer of 100 bytes a target of 150 becomes 100.
    moveTo(std::min<std::int64_t>(target, static_cast<std::int64_t>(buffer.size())));
}

int FileStreamAssimp::GetError() const { return error; }

void FileStreamAssimp::ClearError()
{
    error = 0;
    errorText.clear();
}

std::string FileStreamAssimp::getErrorString() const { return errorText; }

// For example rows[7], row 1 and column 3, is the y translation and goes to rootTransform[3][1].
// An identity matrix leaves the metadata untouched.
void FileStreamAssimp::noteRootTransform(const std::array<double, 16>& rows)
{
    if (isIdentity(rows) || !metadata)
        return;
    safelog::warn("Imported scene has a non-identity root transform that might be lost on conversion.");
    // Both sides apply the matrix to column vectors; glm stores it column by column.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            metadata->rootTransform[column][row] = static_cast<float>(rows[static_cast<std::size_t>(row * 4 + column)]);
    metadata->hasRootTransform = true;
}

bool FileStreamAssimp::readBufferFromAssimp()
{
    std::string reason;
    if (!isImportExtension(path, reason)) {
        fail(reason);
        return false;
    }
    modelworker::ImportReply reply;
    const bool imported = modelworker::importModel(path, reply, reason);
    // Logged before the result is checked, so that the skipped references are known even when the
    // import failed.
    for (const std::string& reference : reply.refusedReferences)
        safelog::warn("Skipped \"{}\": a model may only refer to regular files inside its own folder.", reference);
    if (!imported) {
        fail(reason);
        return false;
    }
    if (reply.fbx.empty()) {
        fail("The scene could not be converted: the converter gave no data.");
        return false;
    }
    // Metadata and buffer change only from here on, after every check has passed, so a failed
    // import leaves both as they were.
    if (metadata)
        metadata->format = reply.format;
    noteRootTransform(reply.rootTransform);
    buffer = std::move(reply.fbx);
    return true;
}

bool FileStreamAssimp::writeBufferToAssimp()
{
    if (exportFormat.empty()) {
        fail("Unspecified export format, cannot write file.");
        return false;
    }
    if (buffer.empty()) {
        fail("The scene gave no data to write; no file was written.");
        return false;
    }
    modelworker::ExportRequest request;
    request.fbx = buffer;
    request.path = path;
    request.formatId = exportFormat;
    if (metadata) {
        // Undoes the layout change of noteRootTransform, giving the worker rows again. Without a
        // noted transform the request keeps its own default.
        if (metadata->hasRootTransform)
            for (int row = 0; row < 4; ++row)
                for (int column = 0; column < 4; ++column)
                    request.rootTransform[static_cast<std::size_t>(row * 4 + column)] = metadata->rootTransform[column][row];
        request.unitScale = metadata->unitScale;
    }
    modelworker::ExportReply reply;
    std::string reason;
    if (!modelworker::exportModel(std::move(request), reply, reason)) {
        fail(reason);
        return false;
    }
    return true;
}
