#pragma once

// Reading files or streams into scenes, and writing scenes out.

#include <string>
#include <vector>

#include "FbxDocument.h"
#include "FbxObject.h"

namespace fbxsdk {

class FbxIOSettings;
class FbxScene;
class FbxStream;

class FbxImporter : public FbxObject {
public:
    static FbxImporter* Create(FbxManager* manager, const char* name);

    // Opens and parses the file (format -1 or 0: FBX, binary or ASCII). False with the status's error text
    // when the file cannot be read or is not a well-formed FBX file.
    bool Initialize(const char* path, int fileFormat = -1, FbxIOSettings* settings = nullptr);
    // The same from a stream, which is opened with streamData, read to its end and closed.
    bool Initialize(FbxStream* stream, void* streamData = nullptr, int fileFormat = -1, FbxIOSettings* settings = nullptr);
    // Fills the scene from the parsed file. False with the status's error text when its objects are
    // inconsistent (for example a polygon corner on a point that does not exist).
    bool Import(FbxScene* scene, bool nonBlocking = false);

    // The reader that took the file (0, FBX); -1 before a successful Initialize.
    int GetFileFormat() const { return fileFormat_; }
    void GetFileVersion(int& major, int& minor, int& revision) const;
    FbxStatus& GetStatus() { return status_; }

private:
    FbxImporter(FbxManager* manager, std::string name) : FbxObject(manager, std::move(name)) {}
    // Forgets any earlier file and checks the reader id; false with the status set for another reader.
    bool begin(int fileFormat);
    bool parse(const std::vector<std::uint8_t>& bytes);

    FbxStatus status_;
    fbx::Document doc_;
    int fileFormat_ = -1;
    bool ready_ = false;
};

class FbxExporter : public FbxObject {
public:
    static FbxExporter* Create(FbxManager* manager, const char* name);

    // Prepares writing to a file: writer 0 (or -1) binary FBX, 1 ASCII FBX. False for other writers and
    // for a path that cannot be written.
    bool Initialize(const char* path, int writerId = -1, FbxIOSettings* settings = nullptr);
    // Prepares writing to a stream, which is opened with streamData now and closed after Export.
    bool Initialize(FbxStream* stream, void* streamData = nullptr, int writerId = -1, FbxIOSettings* settings = nullptr);
    // Writes the scene: the file's own tree with the scene's changes; binary keeps the file's version.
    bool Export(FbxScene* scene, bool nonBlocking = false);

    FbxStatus& GetStatus() { return status_; }

private:
    FbxExporter(FbxManager* manager, std::string name) : FbxObject(manager, std::move(name)) {}
    // Forgets any earlier target and picks the writer; false with the status set for an unknown writer.
    bool begin(int writerId);

    FbxStatus status_;
    std::string path_;
    FbxStream* stream_ = nullptr;
    fbx::FileFormat format_ = fbx::FileFormat::Binary;
    bool ready_ = false;
};

} // namespace fbxsdk
