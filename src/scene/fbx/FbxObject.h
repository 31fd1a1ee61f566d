#pragma once

// The base of the object layer: named objects made by a manager, with a run-time unique id, plus the
// small value types that the calls pass around (status, time, string list).

#include <atomic>
#include <string>
#include <vector>

#include "FbxMath.h"

namespace fbxsdk {

class FbxManager;

// The outcome of the last operation of an importer or exporter.
class FbxStatus {
public:
    enum EStatusCode { eSuccess, eFailure, eInsufficientMemory, eInvalidParameter, eInvalidFile };

    bool Error() const { return code_ != eSuccess; }
    EStatusCode GetCode() const { return code_; }
    const char* GetErrorString() const { return message_.c_str(); }
    void SetCode(EStatusCode code, std::string message)
    {
        code_ = code;
        message_ = std::move(message);
    }
    void Clear() { SetCode(eSuccess, ""); }

private:
    EStatusCode code_ = eSuccess;
    std::string message_;
};

// A point in time. Scenes here are static, so every time gives the default pose.
class FbxTime {
public:
    constexpr FbxTime() = default;
    constexpr explicit FbxTime(FbxInt64 ticks) : ticks_(ticks) {}
    constexpr FbxInt64 Get() const { return ticks_; }

private:
    FbxInt64 ticks_ = 0;
};

inline constexpr FbxTime FBXSDK_TIME_INFINITE{0x7fffffffffffffffLL};

class FbxStringList {
public:
    int GetCount() const { return static_cast<int>(items_.size()); }
    const char* GetStringAt(int i) const { return i >= 0 && i < GetCount() ? items_[static_cast<std::size_t>(i)].c_str() : ""; }
    const char* operator[](int i) const { return GetStringAt(i); }
    void Add(std::string s) { items_.push_back(std::move(s)); }
    void Clear() { items_.clear(); }

private:
    std::vector<std::string> items_;
};

class FbxFile {
public:
    enum ESeekPos { eBegin, eCurrent, eEnd };
};

class FbxObject {
public:
    enum ECloneType { eDeepClone, eReferenceClone };

    virtual ~FbxObject() = default;
    FbxObject(const FbxObject&) = delete;
    FbxObject& operator=(const FbxObject&) = delete;

    const char* GetName() const { return name_.c_str(); }
    void SetName(const char* name) { name_ = name ? name : ""; }
    // Unique within the process while the object lives.
    FbxUInt64 GetUniqueID() const { return uniqueId_; }
    FbxManager* GetFbxManager() const { return manager_; }

    // Frees an object made by a Create call (and everything it owns). Objects owned by a scene (nodes,
    // meshes) live as long as their scene; destroying them alone does nothing.
    virtual void Destroy(bool recursive = false);

    // Only scenes can be cloned; other objects give null.
    virtual FbxObject* Clone(ECloneType type = eDeepClone, FbxObject* container = nullptr,
        void* cloneSet = nullptr) const;

protected:
    FbxObject(FbxManager* manager, std::string name);

private:
    static FbxUInt64 nextUniqueId();

    FbxManager* manager_;
    std::string name_;
    FbxUInt64 uniqueId_;
};

// The object as a T, or null when it is none.
template <class T> T* FbxCast(FbxObject* object) { return dynamic_cast<T*>(object); }
template <class T> const T* FbxCast(const FbxObject* object) { return dynamic_cast<const T*>(object); }

} // namespace fbxsdk
