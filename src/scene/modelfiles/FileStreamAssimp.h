#pragma once

// The bridge between Assimp and our FBX layer: an FBX stream over an in-memory FBX file. On import,
// opening the stream has the model-file worker read the model with Assimp and hand the scene back as
// FBX, which the FBX importer then reads like a file; the format and the root transform go into the
// scene's metadata. On export, the FBX exporter writes into the buffer and writeBufferToAssimp has
// the worker write the chosen format from it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <FbxStream.h>

#include "SceneContainer.h"

class FileStreamAssimp : public fbxsdk::FbxStream {
public:
    // A non-empty export format id makes a write stream, which never runs Assimp when opened.
    FileStreamAssimp(const std::string& path, SceneContainer::SceneMetadata* metadata, const std::string& exportFormat);
    ~FileStreamAssimp() override;

    EState GetState() override;
    // Read stream with an empty buffer: runs the Assimp import first; false (still closed) if it fails.
    bool Open(void* streamData) override;
    // Keeps the buffer.
    bool Close() override;
    bool Flush() override;
    // Writes at the position, growing the buffer; bytes skipped by a seek past the end are 0xFF.
    std::size_t Write(const void* data, fbxsdk::FbxUInt64 size) override;
    // Reads from the position up to the end of the buffer; 0 at or past the end.
    std::size_t Read(void* data, fbxsdk::FbxUInt64 size) const override;
    int GetReaderID() const override;
    int GetWriterID() const override;
    // Positions below 0 or beyond the largest stream are refused: the position stays and the error is
    // set. Past the end of the buffer is allowed (a later write fills the gap).
    void Seek(const fbxsdk::FbxInt64& offset, const fbxsdk::FbxFile::ESeekPos& seekPos) override;
    fbxsdk::FbxInt64 GetPosition() const override;
    // Clamped to the buffer size; a negative position is refused like a seek.
    void SetPosition(fbxsdk::FbxInt64 position) override;
    int GetError() const override;
    void ClearError() override;

    std::string getErrorString() const;
    // Import: has the worker read the model file into the buffer; notes format and root transform.
    bool readBufferFromAssimp();
    // Export: has the worker write the model file from the buffer.
    bool writeBufferToAssimp();

    const std::vector<std::uint8_t>& data() const { return buffer; }

    // The largest stream: far beyond any FBX file, small enough that no position arithmetic overflows.
    static constexpr std::int64_t kMaxSize = std::int64_t(1) << 34;

private:
    void fail(const std::string& text) const;
    void noteRootTransform(const std::array<double, 16>& rows);
    bool moveTo(std::int64_t position);

    bool writeMode;
    EState state = eClosed;
    SceneContainer::SceneMetadata* metadata;
    // Read is const in the stream interface yet moves the position and may report errors.
    mutable int error = 0;
    mutable std::int64_t position = 0;
    std::string path;
    std::string exportFormat;
    mutable std::string errorText;
    std::vector<std::uint8_t> buffer;
};
