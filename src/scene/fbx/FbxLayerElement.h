#pragma once

// Layer elements: per-mesh data (UVs, normals) with a mapping mode (what one value belongs to) and a
// reference mode (values directly, or through an index array).

#include <string>
#include <string_view>
#include <vector>

#include "FbxMath.h"

namespace fbxsdk {

// A growable array that remembers whether it was changed since the file was read.
template <class T> class FbxLayerElementArrayTemplate {
public:
    int GetCount() const { return static_cast<int>(items_.size()); }
    // The element at i; a default value outside the array.
    T GetAt(int i) const { return i >= 0 && i < GetCount() ? items_[static_cast<std::size_t>(i)] : T{}; }
    void SetAt(int i, const T& v)
    {
        if (i >= 0 && i < GetCount()) {
            items_[static_cast<std::size_t>(i)] = v;
            modified_ = true;
        }
    }
    // Adds at the end and returns the new element's index.
    int Add(const T& v)
    {
        items_.push_back(v);
        modified_ = true;
        return GetCount() - 1;
    }
    // Inserts before position i (at the end when i is the count); returns the index, or -1 when out of range.
    int InsertAt(int i, const T& v)
    {
        if (i < 0 || i > GetCount())
            return -1;
        items_.insert(items_.begin() + i, v);
        modified_ = true;
        return i;
    }
    void Resize(int n)
    {
        items_.resize(static_cast<std::size_t>(n < 0 ? 0 : n));
        modified_ = true;
    }
    void Clear()
    {
        items_.clear();
        modified_ = true;
    }

    const std::vector<T>& values() const { return items_; }
    // Fills the array from a file without marking it changed.
    void load(std::vector<T> values)
    {
        items_ = std::move(values);
        modified_ = false;
    }
    bool modified() const { return modified_; }

private:
    std::vector<T> items_;
    bool modified_ = false;
};

class FbxLayerElement {
public:
    // eUnknown stands for "any texture channel" in UV look-ups.
    enum EType { eUnknown, eNormal, eUV, eTextureDiffuse };
    enum EMappingMode { eNone, eByControlPoint, eByPolygonVertex, eByPolygon, eByEdge, eAllSame };
    enum EReferenceMode { eDirect, eIndex, eIndexToDirect };

    EMappingMode GetMappingMode() const { return mapping_; }
    void SetMappingMode(EMappingMode mode)
    {
        mapping_ = mode;
        modified_ = true;
    }
    EReferenceMode GetReferenceMode() const { return reference_; }
    void SetReferenceMode(EReferenceMode mode)
    {
        reference_ = mode;
        modified_ = true;
    }
    const char* GetName() const { return name_.c_str(); }
    void SetName(const char* name)
    {
        name_ = name ? name : "";
        modified_ = true;
    }

    // Values as read from a file, without marking the element changed.
    void load(std::string name, EMappingMode mapping, EReferenceMode reference)
    {
        name_ = std::move(name);
        mapping_ = mapping;
        reference_ = reference;
        modified_ = false;
    }
    bool modifiedSettings() const { return modified_; }

    // The file's words for the modes, and back ("ByVertice" and "ByControlPoint" alike, ...).
    static const char* mappingName(EMappingMode mode);
    static const char* referenceName(EReferenceMode mode);
    static EMappingMode mappingFromName(std::string_view name);
    static EReferenceMode referenceFromName(std::string_view name);

private:
    std::string name_;
    EMappingMode mapping_ = eByPolygonVertex;
    EReferenceMode reference_ = eIndexToDirect;
    bool modified_ = false;
};

template <class T> class FbxLayerElementTemplate : public FbxLayerElement {
public:
    FbxLayerElementArrayTemplate<T>& GetDirectArray() { return direct_; }
    const FbxLayerElementArrayTemplate<T>& GetDirectArray() const { return direct_; }
    FbxLayerElementArrayTemplate<int>& GetIndexArray() { return index_; }
    const FbxLayerElementArrayTemplate<int>& GetIndexArray() const { return index_; }

    bool modified() const { return modifiedSettings() || direct_.modified() || index_.modified(); }

private:
    FbxLayerElementArrayTemplate<T> direct_;
    FbxLayerElementArrayTemplate<int> index_;
};

class FbxLayerElementUV : public FbxLayerElementTemplate<FbxVector2> {};
class FbxLayerElementNormal : public FbxLayerElementTemplate<FbxVector4> {};
using FbxGeometryElementUV = FbxLayerElementUV;
using FbxGeometryElementNormal = FbxLayerElementNormal;

} // namespace fbxsdk
