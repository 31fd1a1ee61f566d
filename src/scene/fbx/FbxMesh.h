#pragma once

// A polygon mesh: control points, polygons as lists of control-point indices, normals and UV sets.

#include <memory>
#include <vector>

#include "FbxLayerElement.h"
#include "FbxNode.h"

namespace fbxsdk {

class FbxGeometry : public FbxNodeAttribute {
public:
    using FbxNodeAttribute::FbxNodeAttribute;

    // A matrix to bake into the points with ApplyPivot.
    void SetPivot(const FbxAMatrix& pivot) { pivot_ = pivot; }
    const FbxAMatrix& GetPivot() const { return pivot_; }
    // Transforms the control points (and normals) by the pivot matrix and resets it.
    virtual void ApplyPivot() = 0;

private:
    FbxAMatrix pivot_;
};

class FbxMesh : public FbxGeometry {
public:
    FbxMesh(FbxManager* manager, std::string name) : FbxGeometry(manager, std::move(name), eMesh) {}

    int GetPolygonCount() const { return static_cast<int>(polygonStarts_.size()) - 1; }
    // Corner count of polygon p; -1 when there is no such polygon.
    int GetPolygonSize(int p) const;
    // Control point of corner k of polygon p; -1 when there is no such corner.
    int GetPolygonVertex(int p, int k) const;
    // Corner number of the first corner of polygon p (corners counted over all polygons); -1 when none.
    int GetPolygonVertexIndex(int p) const;
    int GetPolygonVertexCount() const { return static_cast<int>(polygonVertices_.size()); }

    int GetControlPointsCount() const { return static_cast<int>(controlPoints_.size()); }
    FbxVector4* GetControlPoints() { return controlPoints_.data(); }
    FbxVector4 GetControlPointAt(int i) const;

    // The normal of corner k of polygon p from the first normal element, in any mapping mode; false when
    // the mesh has no normals or the element does not cover that corner.
    bool GetPolygonVertexNormal(int p, int k, FbxVector4& normal) const;

    // UV elements, in the order of their layers. The type selects a texture channel; eUnknown (and the
    // diffuse channel, which is the only one files of this layer carry) means all of them.
    int GetElementUVCount(FbxLayerElement::EType type = FbxLayerElement::eUnknown) const;
    FbxGeometryElementUV* GetElementUV(int index = 0, FbxLayerElement::EType type = FbxLayerElement::eUnknown);
    const FbxGeometryElementUV* GetElementUV(int index = 0, FbxLayerElement::EType type = FbxLayerElement::eUnknown) const;
    FbxGeometryElementUV* GetElementUV(const char* name);
    void GetUVSetNames(FbxStringList& names) const;
    // Appends a new empty UV element (by polygon vertex, index to direct).
    FbxGeometryElementUV* CreateElementUV(const char* name, FbxLayerElement::EType type = FbxLayerElement::eTextureDiffuse);
    void RemoveElementUV(FbxGeometryElementUV* element);

    void ApplyPivot() override;

    // Filled by the scene reader.
    void loadGeometry(std::vector<FbxVector4> points, std::vector<int> polygonVertices, std::vector<int> polygonStarts);
    void loadNormals(std::unique_ptr<FbxGeometryElementNormal> normals) { normals_ = std::move(normals); }
    void loadUV(std::unique_ptr<FbxGeometryElementUV> uv) { uvs_.push_back(std::move(uv)); }
    // Takes over another mesh's points, polygons, normals and UV elements (with their changed flags).
    void copyContentFrom(const FbxMesh& other);
    // Where the mesh came from in its document (index of its record in "Objects").
    void setRecordIndex(std::size_t index) { recordIndex_ = index; }
    std::size_t recordIndex() const { return recordIndex_; }

    // What changed since the file was read; the exporter rewrites only that.
    bool uvElementsModified() const;
    bool pointsModified() const { return pointsModified_; }
    const std::vector<std::unique_ptr<FbxGeometryElementUV>>& uvElements() const { return uvs_; }
    const FbxGeometryElementNormal* normalElement() const { return normals_.get(); }
    // Corner numbers of each polygon's first corner, with the corner count at the end.
    const std::vector<int>& polygonStarts() const { return polygonStarts_; }
    const std::vector<int>& polygonVertices() const { return polygonVertices_; }

private:
    std::vector<FbxVector4> controlPoints_;
    std::vector<int> polygonVertices_;
    std::vector<int> polygonStarts_{0};
    std::unique_ptr<FbxGeometryElementNormal> normals_;
    std::vector<std::unique_ptr<FbxGeometryElementUV>> uvs_;
    std::size_t recordIndex_ = 0;
    bool uvListModified_ = false;
    bool pointsModified_ = false;
};

} // namespace fbxsdk
