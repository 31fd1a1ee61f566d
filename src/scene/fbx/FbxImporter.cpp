/*
 * Moves scenes in from and out to FBX files or caller-supplied streams, in two steps each way. On
 * import, Initialize reads the bytes and parses them into a document held by the importer, then
 * Import hands that document to the scene. On export, Initialize only picks the format and target,
 * and Export builds the document, encodes it in memory and writes it. A ready flag enforces this
 * order, and each Initialize starts by clearing what the previous one left. Failures return false
 * and leave their reason in the status.
 */
#include "FbxImporter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "FbxDocumentIO.h"
#include "FbxManager.h"
#include "FbxScene.h"
#include "FbxStream.h"

namespace fbxsdk {

// Reads a byte at a time, so nothing after the stopping character is taken from the stream. The
// stopping character itself stays in the buffer.
char* FbxStream::ReadString(char* buffer, int maxSize, bool stopAtFirstWhiteSpace)
{
    if (!buffer || maxSize <= 0)
        return nullptr;
    int n = 0;
    // One place is kept for the terminator: with maxSize 4, "abcdef" gives "abc" and the rest
    // waits for the next call.
    while (n < maxSize - 1) {
        char c = 0;
        if (Read(&c, 1) != 1)
            break;
        buffer[n++] = c;
        if (c == '\n' || (stopAtFirstWhiteSpace && (c == ' ' || c == '\t')))
            break;
    }
    buffer[n] = '\0';
    // Null means that no byte was read, so a loop over lines can end on it; an empty line still
    // returns its newline.
    return n > 0 ? buffer : nullptr;
}

FbxImporter* FbxImporter::Create(FbxManager* manager, const char* name)
{
    if (!manager)
        return nullptr;
    // The manager takes ownership, so callers get a plain pointer. The constructor is private,
    // which rules out make_unique, and a null name becomes an empty one because std::string cannot
    // be built from null.
    return manager->adopt(std::unique_ptr<FbxImporter>(new FbxImporter(manager, name ? name : "")));
}

namespace {

// What one polygon corner takes at the peak of an import, beyond the file's own arrays (measured on
// large meshes): the mesh's corner list and the per-corner positions, normals, indices and triangles of
// the imported object with their temporaries (about 130 bytes), and per UV set the element's values
// and index and the object's UV channel arrays (about 50 more).
constexpr std::uint64_t kBytesPerCorner = 128;
constexpr std::uint64_t kBytesPerCornerAndUVSet = 64;

// Memory that importing the document's meshes will take; a file whose polygon corner lists inflate a
// thousandfold asks for far more here than its document took.
std::uint64_t importCost(const fbx::Document& doc, std::uint64_t& corners)
{
    corners = 0;
    std::uint64_t cost = 0;
    const fbx::Node* objects = doc.node("Objects");
    // Without an Objects record there are no meshes to pay for.
    if (!objects)
        return 0;
    for (const fbx::Node& r : objects->children) {
        if (r.name != "Geometry")
            continue;
        const fbx::Node* pvi = r.child("PolygonVertexIndex");
        // A geometry without a corner list, or with an empty record for it, counts 0 corners and
        // costs nothing.
        const std::uint64_t n = pvi && pvi->property(0) ? pvi->property(0)->arraySize() : 0;
        const std::uint64_t uvSets = r.childrenNamed("LayerElementUV").size();
        // A mesh of 1000 corners with 2 UV sets costs 64 * 2 + 128 = 256 bytes per corner, 256000
        // in all.
        std::uint64_t perCorner = 0, meshCost = 0;
        // Saturates: a hostile count must not wrap around to a small cost.
        if (__builtin_mul_overflow(kBytesPerCornerAndUVSet, uvSets, &perCorner) ||
            __builtin_add_overflow(perCorner, kBytesPerCorner, &perCorner) ||
            __builtin_mul_overflow(n, perCorner, &meshCost) || __builtin_add_overflow(cost, meshCost, &cost))
            return UINT64_MAX;
        corners += n;
    }
    return cost;
}

} // namespace

bool FbxImporter::parse(const std::vector<std::uint8_t>& bytes)
{
    std::string error;
    // One budget covers both the reading and the import estimated below, so the two together have
    // to fit.
    fbx::MemoryBudget budget(fbx::readBudget(bytes.size()));
    if (!fbx::readDocument(bytes, doc_, error, budget)) {
        // The reader fails the same way for bad content and for lack of memory; the budget tells
        // which it was.
        if (budget.exceeded())
            status_.SetCode(FbxStatus::eInsufficientMemory, "The file is too large to read: " + error);
        else
            status_.SetCode(FbxStatus::eInvalidFile, "The file is not a valid FBX file: " + error);
        return false;
    }
    std::uint64_t corners = 0;
    // Checked before any scene data is built, while refusing is still cheap. The corner count
    // serves only the message.
    if (!budget.take(importCost(doc_, corners))) {
        status_.SetCode(FbxStatus::eInsufficientMemory,
            "The file is too large to read: " + budget.reason("importing its " + std::to_string(corners) + " polygon corners"));
        // Frees the refused tree now, not when the importer is next used or destroyed.
        doc_ = fbx::Document{};
        return false;
    }
    fileFormat_ = FbxIOPluginRegistry::kFbxReader;
    // Set last, once both checks have passed, so Import never sees a document that was refused.
    ready_ = true;
    return true;
}

bool FbxImporter::begin(int fileFormat)
{
    status_.Clear();
    // The reset comes before the reader check, so even a refused reader id leaves the importer
    // without its earlier file.
    ready_ = false;
    fileFormat_ = -1;
    doc_ = fbx::Document{};
    if (fileFormat != -1 && fileFormat != FbxIOPluginRegistry::kFbxReader) {
        status_.SetCode(FbxStatus::eInvalidParameter, "Reader " + std::to_string(fileFormat) + " is not available");
        return false;
    }
    return true;
}

bool FbxImporter::Initialize(const char* path, int fileFormat, FbxIOSettings*)
{
    if (!begin(fileFormat))
        return false;
    std::vector<std::uint8_t> bytes;
    std::string error;
    // A null path becomes an empty one, which is reported as a file not found.
    if (!fbx::readFileBytes(path ? path : "", bytes, error)) {
        status_.SetCode(FbxStatus::eFailure, "Cannot read the file: " + error);
        return false;
    }
    return parse(bytes);
}

bool FbxImporter::Initialize(FbxStream* stream, void* streamData, int fileFormat, FbxIOSettings*)
{
    if (!begin(fileFormat))
        return false;
    if (!stream || !stream->Open(streamData)) {
        status_.SetCode(FbxStatus::eFailure, "Cannot open the input stream");
        return false;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    for (;;) {
        const std::size_t n = stream->Read(chunk, sizeof(chunk));
        // Zero ends the input. A count above the buffer size cannot be real (a -1 converted to
        // size_t looks like this), and using it would copy from beyond the chunk.
        if (n == 0 || n > sizeof(chunk))
            break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    // Asked before closing, because the loop ends alike at the end of the data and on an error.
    const bool failed = stream->GetError() != 0;
    stream->Close();
    if (failed) {
        status_.SetCode(FbxStatus::eFailure, "Cannot read the input stream");
        return false;
    }
    return parse(bytes);
}

// The second argument is ignored: the work is done by the time this returns.
bool FbxImporter::Import(FbxScene* scene, bool)
{
    if (!ready_) {
        status_.SetCode(FbxStatus::eFailure, "The importer has not been initialised with a readable file");
        return false;
    }
    if (!scene) {
        status_.SetCode(FbxStatus::eInvalidParameter, "No scene to import into");
        return false;
    }
    std::string error;
    // Cleared before loading, so a further Import needs a new Initialize whether or not this one
    // succeeds.
    ready_ = false; // the parsed file moves into the scene
    if (!scene->loadDocument(std::move(doc_), error)) {
        status_.SetCode(FbxStatus::eInvalidFile, "The file's content is inconsistent: " + error);
        return false;
    }
    status_.Clear();
    return true;
}

// Takes the decimal digits apart: 7400 gives 7, 4 and 0. The last digit is dropped. With no file
// read yet, the document's default of 7400 is what gets reported.
void FbxImporter::GetFileVersion(int& major, int& minor, int& revision) const
{
    const auto v = static_cast<int>(doc_.version);
    major = v / 1000;
    minor = v / 100 % 10;
    revision = v / 10 % 10;
}

FbxExporter* FbxExporter::Create(FbxManager* manager, const char* name)
{
    if (!manager)
        return nullptr;
    return manager->adopt(std::unique_ptr<FbxExporter>(new FbxExporter(manager, name ? name : "")));
}

bool FbxExporter::begin(int writerId)
{
    status_.Clear();
    ready_ = false;
    // Export looks at the stream first, so one left from an earlier Initialize would take the
    // output meant for a file.
    stream_ = nullptr;
    path_.clear();
    if (writerId == -1 || writerId == FbxIOPluginRegistry::kFbxBinaryWriter) {
        format_ = fbx::FileFormat::Binary;
        return true;
    }
    if (writerId == FbxIOPluginRegistry::kFbxAsciiWriter) {
        format_ = fbx::FileFormat::Ascii;
        return true;
    }
    status_.SetCode(FbxStatus::eInvalidParameter,
        "Writer " + std::to_string(writerId) + " is not available (0 binary FBX and 1 ASCII FBX are)");
    return false;
}

bool FbxExporter::Initialize(const char* path, int writerId, FbxIOSettings*)
{
    if (!begin(writerId))
        return false;
    path_ = path ? path : "";
    // Find out now whether the place can be written, without touching an existing file there.
    const std::string probe = path_ + ".part";
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        if (!out) {
            status_.SetCode(FbxStatus::eFailure, "Cannot write to " + path_ + ": " + std::strerror(errno));
            return false;
        }
    }
    // Reached after the inner block has closed the stream; only the probe is removed, and the real
    // file is written by Export.
    std::remove(probe.c_str());
    ready_ = true;
    return true;
}

bool FbxExporter::Initialize(FbxStream* stream, void* streamData, int writerId, FbxIOSettings*)
{
    if (!begin(writerId))
        return false;
    if (!stream || !stream->Open(streamData)) {
        status_.SetCode(FbxStatus::eFailure, "Cannot open the output stream");
        return false;
    }
    // Kept as a plain pointer and not owned: the stream must stay alive until Export has written
    // to it and closed it.
    stream_ = stream;
    ready_ = true;
    return true;
}

bool FbxExporter::Export(FbxScene* scene, bool)
{
    if (!ready_) {
        status_.SetCode(FbxStatus::eFailure, "The exporter has not been initialised");
        return false;
    }
    if (!scene) {
        status_.SetCode(FbxStatus::eInvalidParameter, "No scene to export");
        return false;
    }
    fbx::Document doc = scene->exportDocument();
    // Returns before the target is touched and leaves the exporter ready, as a null scene does, so
    // Export can be called again with another scene.
    if (doc.nodes.empty()) {
        status_.SetCode(FbxStatus::eFailure, "The scene holds no file content to write");
        return false;
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    // The whole output is encoded in memory first, so a scene that ASCII cannot carry leaves an
    // existing file as it was. Binary does not fail here, hence the wording of the message.
    if (!fbx::writeDocument(doc, format_, bytes, error)) {
        status_.SetCode(FbxStatus::eFailure, "The scene cannot be written as ASCII FBX: " + error);
        if (stream_)
            stream_->Close();
        stream_ = nullptr;
        ready_ = false;
        return false;
    }
    if (stream_) {
        const std::size_t written = stream_->Write(bytes.data(), bytes.size());
        // Closed and forgotten before the count is checked, so a short write ends the same way as
        // a full one: another Export needs a new Initialize.
        stream_->Close();
        stream_ = nullptr;
        ready_ = false;
        if (written != bytes.size()) {
            status_.SetCode(FbxStatus::eFailure, "The output stream took " + std::to_string(written) + " of " +
                std::to_string(bytes.size()) + " bytes");
            return false;
        }
        return true;
    }
    // A file target stays ready after success and failure alike, so the same path can be exported
    // to again.
    if (!fbx::writeFileBytes(path_, bytes, error)) {
        status_.SetCode(FbxStatus::eFailure, error);
        return false;
    }
    return true;
}

} // namespace fbxsdk
