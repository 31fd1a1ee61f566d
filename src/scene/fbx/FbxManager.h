#pragma once

// The manager owns every top-level object made through it (scenes, importers, exporters, settings) and
// knows the readers and writers of this layer.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "FbxObject.h"

namespace fbxsdk {

class FbxIOSettings;
class FbxIOPluginRegistry;

class FbxManager {
public:
    static FbxManager* Create();
    // Frees the manager and every object it still owns.
    void Destroy();

    void SetIOSettings(FbxIOSettings* settings) { ioSettings_ = settings; }
    FbxIOSettings* GetIOSettings() const { return ioSettings_; }
    FbxIOPluginRegistry* GetIOPluginRegistry() const { return registry_.get(); }

    // Takes ownership of a new object; used by the Create calls.
    template <class T> T* adopt(std::unique_ptr<T> object)
    {
        T* raw = object.get();
        std::lock_guard lock(mutex_);
        objects_.push_back(std::move(object));
        return raw;
    }
    // Frees an object that this manager owns; false when it owns no such object.
    bool release(FbxObject* object);

    ~FbxManager();

private:
    FbxManager();

    std::mutex mutex_;
    std::vector<std::unique_ptr<FbxObject>> objects_;
    std::unique_ptr<FbxIOPluginRegistry> registry_;
    FbxIOSettings* ioSettings_ = nullptr;
};

// Import and export options by property path ("Export|AdvOptGrp|...").
class FbxIOSettings : public FbxObject {
public:
    static FbxIOSettings* Create(FbxManager* manager, const char* name);

    void SetBoolProp(const char* path, bool value) { bools_[path ? path : ""] = value; }
    bool GetBoolProp(const char* path, bool defaultValue) const;

private:
    FbxIOSettings(FbxManager* manager, std::string name) : FbxObject(manager, std::move(name)) {}

    std::map<std::string, bool> bools_;
};

// The file formats of this layer. Reader 0 reads FBX (binary and ASCII); writer 0 writes binary FBX and
// writer 1 ASCII FBX. Other formats go through Assimp.
class FbxIOPluginRegistry {
public:
    static constexpr int kFbxReader = 0;
    static constexpr int kFbxBinaryWriter = 0;
    static constexpr int kFbxAsciiWriter = 1;

    // Finds the reader for a path by its extension; false when no reader of this layer takes it.
    bool DetectReaderFileFormat(const char* path, int& readerId) const;
    // The file extension of a reader ("fbx"), empty for an unknown id.
    const char* GetReaderFormatExtension(int readerId) const;
    const char* GetWriterFormatExtension(int writerId) const;
    bool WriterIsFBX(int writerId) const { return writerId == kFbxBinaryWriter || writerId == kFbxAsciiWriter; }
};

} // namespace fbxsdk
