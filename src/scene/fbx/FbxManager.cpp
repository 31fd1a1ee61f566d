/*
 * Keeps the objects made through a manager in one owning list and recognises files of this layer
 * by their extension. A Create call hands its new object to adopt; Destroy on the object goes back
 * through release, which unlinks and frees it, and the manager's destructor frees whatever is
 * left. The mutex guards the list in adopt and release.
 */
#include "FbxManager.h"

#include <algorithm>
#include <cctype>

namespace fbxsdk {

FbxObject::FbxObject(FbxManager* manager, std::string name)
    : manager_(manager), name_(std::move(name)), uniqueId_(nextUniqueId())
{
}

FbxUInt64 FbxObject::nextUniqueId()
{
    // One counter serves the objects of all managers; the atomic increment gives two threads
    // different ids.
    static std::atomic<FbxUInt64> next{1};
    return next.fetch_add(1);
}

void FbxObject::Destroy(bool)
{
    // release can free this very object, so no member may be touched after the call.
    if (manager_)
        manager_->release(this);
}

FbxObject* FbxObject::Clone(ECloneType, FbxObject*, void*) const { return nullptr; }

FbxManager::FbxManager() : registry_(std::make_unique<FbxIOPluginRegistry>()) {}

FbxManager::~FbxManager()
{
    // Newest first, the reverse of the order they were made in.
    while (!objects_.empty())
        objects_.pop_back();
}

FbxManager* FbxManager::Create() { return new FbxManager(); }

void FbxManager::Destroy() { delete this; }

bool FbxManager::release(FbxObject* object)
{
    // Declared outside the locked block so that the object's destructor runs after mutex_ is
    // unlocked. Freed under the lock, a destructor that released another object would block on the
    // same non-recursive mutex.
    std::unique_ptr<FbxObject> doomed;
    {
        std::lock_guard lock(mutex_);
        // Only addresses are compared; object is not dereferenced.
        const auto it = std::find_if(objects_.begin(), objects_.end(), [object](const auto& o) { return o.get() == object; });
        if (it == objects_.end())
            return false;
        doomed = std::move(*it);
        objects_.erase(it);
        // Without this, GetIOSettings would return a dangling pointer.
        if (ioSettings_ == object)
            ioSettings_ = nullptr;
    }
    return true; // freed here, outside the lock
}

FbxIOSettings* FbxIOSettings::Create(FbxManager* manager, const char* name)
{
    if (!manager)
        return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    return manager->adopt(std::unique_ptr<FbxIOSettings>(new FbxIOSettings(manager, name ? name : "")));
}

bool FbxIOSettings::GetBoolProp(const char* path, bool defaultValue) const
{
    const auto it = bools_.find(path ? path : "");
    return it == bools_.end() ? defaultValue : it->second;
}

bool FbxIOPluginRegistry::DetectReaderFileFormat(const char* path, int& readerId) const
{
    readerId = -1;
    std::string p = path ? path : "";
    const auto dot = p.find_last_of('.');
    const auto slash = p.find_last_of("/\\");
    // A dot before the last slash belongs to a directory: "a.b/mesh" has its dot at 1 and its
    // slash at 3, so it has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    std::string ext = p.substr(dot + 1);
    // Taken as unsigned char because std::tolower is undefined for negative values other than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext != "fbx")
        return false;
    readerId = kFbxReader;
    return true;
}

const char* FbxIOPluginRegistry::GetReaderFormatExtension(int readerId) const
{
    return readerId == kFbxReader ? "fbx" : "";
}

const char* FbxIOPluginRegistry::GetWriterFormatExtension(int writerId) const
{
    return WriterIsFBX(writerId) ? "fbx" : "";
}

} // namespace fbxsdk
