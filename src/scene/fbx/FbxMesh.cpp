/*
 * Implements the node hierarchy look-ups and the polygon mesh with its normals and UV elements.
 * Polygons lie end to end in polygonVertices_, and polygonStarts_ marks where each begins, so the
 * corner look-ups go through both tables. Editing methods set changed flags, while the load
 * methods fill in data as read. ApplyPivot bakes the pivot matrix into points and normals.
 */
#include "FbxMesh.h"

#include <cmath>
#include <cstring>

namespace fbxsdk {

FbxMesh* FbxNode::GetMesh() const
{
    // The cast relies on the type tag alone, so an attribute that reports eMesh must really be an
    // FbxMesh.
    return attribute_ && attribute_->GetAttributeType() == FbxNodeAttribute::eMesh ? static_cast<FbxMesh*>(attribute_)
                                                                                   : nullptr;
}

int FbxNode::GetChildCount(bool recursive) const
{
    int count = static_cast<int>(children_.size());
    if (recursive) {
        // Iterative: a deep hierarchy must not exhaust the stack.
        std::vector<const FbxNode*> stack(children_.begin(), children_.end());
        // Restarts at zero because the direct children are already on the stack and are counted as
        // they are popped. With children B and C, and D below B, the result is 3; the node itself
        // is not counted. The hierarchy must be free of cycles, or the loop would not end.
        count = 0;
        while (!stack.empty()) {
            const FbxNode* n = stack.back();
            stack.pop_back();
            ++count;
            stack.insert(stack.end(), n->children_.begin(), n->children_.end());
        }
    }
    return count;
}

FbxNode* FbxNode::GetChild(int index) const
{
    return index >= 0 && index < static_cast<int>(children_.size()) ? children_[static_cast<std::size_t>(index)] : nullptr;
}

void FbxNode::addChild(FbxNode* child)
{
    // child must not be null. It is not taken out of a former parent's list.
    child->parent_ = this;
    children_.push_back(child);
}

// The arrays must agree: polygonStarts begins with 0 and ends with the corner count. A triangle
// followed by a quad gives 0, 3, 7, hence two polygons, and corner 2 of polygon 1 is entry 3 + 2 =
// 5 of polygonVertices. A mesh without polygons needs the single entry 0, since the polygon count
// is the size minus one.
void FbxMesh::loadGeometry(std::vector<FbxVector4> points, std::vector<int> polygonVertices, std::vector<int> polygonStarts)
{
    controlPoints_ = std::move(points);
    polygonVertices_ = std::move(polygonVertices);
    polygonStarts_ = std::move(polygonStarts);
    pointsModified_ = false;
}

int FbxMesh::GetPolygonSize(int p) const
{
    if (p < 0 || p >= GetPolygonCount())
        return -1;
    // The closing entry of the table makes p + 1 valid for the last polygon too.
    return polygonStarts_[static_cast<std::size_t>(p) + 1] - polygonStarts_[static_cast<std::size_t>(p)];
}

int FbxMesh::GetPolygonVertex(int p, int k) const
{
    const int size = GetPolygonSize(p);
    if (size < 0 || k < 0 || k >= size)
        return -1;
    return polygonVertices_[static_cast<std::size_t>(polygonStarts_[static_cast<std::size_t>(p)] + k)];
}

int FbxMesh::GetPolygonVertexIndex(int p) const
{
    return p >= 0 && p < GetPolygonCount() ? polygonStarts_[static_cast<std::size_t>(p)] : -1;
}

FbxVector4 FbxMesh::GetControlPointAt(int i) const
{
    return i >= 0 && i < GetControlPointsCount() ? controlPoints_[static_cast<std::size_t>(i)] : FbxVector4();
}

bool FbxMesh::GetPolygonVertexNormal(int p, int k, FbxVector4& normal) const
{
    // This call also checks p and k, so polygonStarts_ can be read below without another range
    // test.
    const int vertex = GetPolygonVertex(p, k);
    if (!normals_ || vertex < 0)
        return false;
    // i is first the position the mapping mode assigns to this corner. With starts 0, 3, 7, corner
    // 2 of polygon 1 gives 5 by polygon vertex and 1 by polygon.
    int i = -1;
    switch (normals_->GetMappingMode()) {
    case FbxLayerElement::eByPolygonVertex: i = polygonStarts_[static_cast<std::size_t>(p)] + k; break;
    case FbxLayerElement::eByControlPoint: i = vertex; break;
    case FbxLayerElement::eByPolygon: i = p; break;
    case FbxLayerElement::eAllSame: i = 0; break;
    // Covers eByEdge and eNone, which do not assign a value to a corner.
    default: return false;
    }
    // eIndex and eIndexToDirect are treated alike: i selects an index entry, which in turn selects
    // the value.
    if (normals_->GetReferenceMode() != FbxLayerElement::eDirect) {
        const auto& index = normals_->GetIndexArray();
        if (i >= index.GetCount())
            return false;
        i = index.GetAt(i);
    }
    const auto& direct = normals_->GetDirectArray();
    // An index entry can be negative or too large, so i is checked again; normal stays untouched
    // on failure.
    if (i < 0 || i >= direct.GetCount())
        return false;
    normal = direct.GetAt(i);
    return true;
}

int FbxMesh::GetElementUVCount(FbxLayerElement::EType type) const
{
    // The accepted types share one list. Any other type counts as 0, which also makes GetElementUV
    // by index return null for it.
    if (type != FbxLayerElement::eUnknown && type != FbxLayerElement::eTextureDiffuse && type != FbxLayerElement::eUV)
        return 0;
    return static_cast<int>(uvs_.size());
}

FbxGeometryElementUV* FbxMesh::GetElementUV(int index, FbxLayerElement::EType type)
{
    if (index < 0 || index >= GetElementUVCount(type))
        return nullptr;
    return uvs_[static_cast<std::size_t>(index)].get();
}

const FbxGeometryElementUV* FbxMesh::GetElementUV(int index, FbxLayerElement::EType type) const
{
    if (index < 0 || index >= GetElementUVCount(type))
        return nullptr;
    return uvs_[static_cast<std::size_t>(index)].get();
}

FbxGeometryElementUV* FbxMesh::GetElementUV(const char* name)
{
    // The first match wins, so a later element with the same name can only be reached by index.
    for (auto& uv : uvs_)
        if (name && std::strcmp(uv->GetName(), name) == 0)
            return uv.get();
    return nullptr;
}

void FbxMesh::GetUVSetNames(FbxStringList& names) const
{
    for (const auto& uv : uvs_)
        names.Add(uv->GetName());
}

FbxGeometryElementUV* FbxMesh::CreateElementUV(const char* name, FbxLayerElement::EType)
{
    auto uv = std::make_unique<FbxGeometryElementUV>();
    // load leaves the element itself unmarked; uvListModified_ records the addition instead. The
    // type argument has no effect.
    uv->load(name ? name : "", FbxLayerElement::eByPolygonVertex, FbxLayerElement::eIndexToDirect);
    uvs_.push_back(std::move(uv));
    uvListModified_ = true;
    // Each element has its own heap allocation, so this pointer stays valid when uvs_ grows, until
    // the element is removed.
    return uvs_.back().get();
}

void FbxMesh::RemoveElementUV(FbxGeometryElementUV* element)
{
    for (auto it = uvs_.begin(); it != uvs_.end(); ++it) {
        if (it->get() == element) {
            // Destroys the element, so the caller's pointer is dead afterwards.
            uvs_.erase(it);
            uvListModified_ = true;
            return;
        }
    }
}

// Normals and UV elements are cloned, so later edits to one mesh do not reach the other.
// recordIndex_ is not copied: this mesh keeps pointing at its own record.
void FbxMesh::copyContentFrom(const FbxMesh& other)
{
    controlPoints_ = other.controlPoints_;
    polygonVertices_ = other.polygonVertices_;
    polygonStarts_ = other.polygonStarts_;
    normals_ = other.normals_ ? std::make_unique<FbxGeometryElementNormal>(*other.normals_) : nullptr;
    // other must be a different mesh, because this list is emptied before other.uvs_ is read.
    uvs_.clear();
    for (const auto& uv : other.uvs_)
        uvs_.push_back(std::make_unique<FbxGeometryElementUV>(*uv));
    uvListModified_ = other.uvListModified_;
    pointsModified_ = other.pointsModified_;
    SetPivot(other.GetPivot());
}

bool FbxMesh::uvElementsModified() const
{
    // A removed element can no longer report a change, so additions and removals have their own
    // flag.
    if (uvListModified_)
        return true;
    for (const auto& uv : uvs_)
        if (uv->modified())
            return true;
    return false;
}

void FbxMesh::ApplyPivot()
{
    const FbxAMatrix pivot = GetPivot();
    // An identity pivot returns early and leaves the points unmarked.
    if (pivot == FbxAMatrix())
        return;
    for (FbxVector4& p : controlPoints_)
        p = pivot.MultT(p);
    if (normals_) {
        // Normals follow the inverse transpose of the linear part, renormalised.
        const FbxAMatrix inv = pivot.Inverse();
        auto& direct = normals_->GetDirectArray();
        for (int i = 0; i < direct.GetCount(); ++i) {
            const FbxVector4 n = direct.GetAt(i);
            // Reading inv by columns applies its transpose. For a scale of (2, 1, 1), the normal
            // (0.707, 0.707, 0) becomes (0.354, 0.707, 0), and (0.447, 0.894, 0) once normalised.
            FbxVector4 t(inv.Get(0, 0) * n[0] + inv.Get(1, 0) * n[1] + inv.Get(2, 0) * n[2],
                inv.Get(0, 1) * n[0] + inv.Get(1, 1) * n[1] + inv.Get(2, 1) * n[2],
                inv.Get(0, 2) * n[0] + inv.Get(1, 2) * n[1] + inv.Get(2, 2) * n[2], n[3]);
            const double len = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
            // A zero-length normal stays zero; dividing would turn it into NaN.
            if (len > 0.0)
                t = FbxVector4(t[0] / len, t[1] / len, t[2] / len, n[3]);
            direct.SetAt(i, t);
        }
    }
    pointsModified_ = true;
    // With the pivot back at the identity, a second call does nothing instead of transforming the
    // points twice.
    SetPivot(FbxAMatrix());
}

} // namespace fbxsdk
