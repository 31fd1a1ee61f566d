// Evaluation of a node's static transform:
//   local = T * Roff * Rp * Rpre * R * Rpost^-1 * Rp^-1 * Soff * Sp * S * Sp^-1
// and the global transform by the node's inheritance type.

#include <cmath>

#include "FbxNode.h"

namespace fbxsdk {

namespace {

struct LocalParts {
    FbxAMatrix full;     // the whole local transform
    FbxAMatrix rotation; // Rpre * R * Rpost^-1
    FbxAMatrix scaling;  // S
};

LocalParts localParts(const FbxNodeTransform& t)
{
    const bool active = t.rotationActive;
    const FbxAMatrix pre = active ? FbxAMatrix::euler(t.preRotation) : FbxAMatrix();
    const FbxAMatrix post = active ? FbxAMatrix::euler(t.postRotation).Inverse() : FbxAMatrix();
    const FbxAMatrix rot = FbxAMatrix::euler(t.rotation, active ? t.rotationOrder : EFbxRotationOrder::eEulerXYZ);
    const FbxAMatrix rp = FbxAMatrix::translation(t.rotationPivot);
    const FbxAMatrix sp = FbxAMatrix::translation(t.scalingPivot);
    LocalParts parts;
    parts.rotation = pre * rot * post;
    parts.scaling = FbxAMatrix::scaling(t.scaling);
    parts.full = FbxAMatrix::translation(t.translation) * FbxAMatrix::translation(t.rotationOffset) * rp *
        parts.rotation * rp.Inverse() * FbxAMatrix::translation(t.scalingOffset) * sp * parts.scaling * sp.Inverse();
    return parts;
}

// The rotation of a matrix without its scale: its columns normalised.
FbxAMatrix rotationOf(const FbxAMatrix& m)
{
    FbxAMatrix r;
    for (int c = 0; c < 3; ++c) {
        const double len = std::sqrt(m.Get(0, c) * m.Get(0, c) + m.Get(1, c) * m.Get(1, c) + m.Get(2, c) * m.Get(2, c));
        for (int row = 0; row < 3; ++row)
            r.Set(row, c, len > 0.0 ? m.Get(row, c) / len : (row == c ? 1.0 : 0.0));
    }
    return r;
}

FbxAMatrix withoutTranslation(FbxAMatrix m)
{
    m.SetT(FbxVector4(0, 0, 0));
    return m;
}

// Combines a parent's global transform with a child's local one by the child's inheritance type.
FbxAMatrix inherit(const FbxAMatrix& parentGlobal, const FbxNodeTransform* parentData, const FbxNodeTransform& t)
{
    const LocalParts local = localParts(t);
    if (t.inheritType != 0 && t.inheritType != 2)
        return parentGlobal * local.full;
    const FbxAMatrix parentRotation = rotationOf(parentGlobal);
    // The parent's scale (and shear) in its own rotated frame.
    FbxAMatrix parentScale = parentRotation.Inverse() * withoutTranslation(parentGlobal);
    // Rrs: the parent's own scale stays out; its ancestors' still counts.
    if (t.inheritType == 2 && parentData)
        parentScale = parentScale * FbxAMatrix::scaling(parentData->scaling).Inverse();
    FbxAMatrix global = parentRotation * local.rotation * parentScale * local.scaling;
    global.SetT(parentGlobal.MultT(local.full.GetT()));
    return global;
}

} // namespace

FbxAMatrix FbxNode::EvaluateLocalTransform(FbxTime, EPivotSet, bool, bool) const
{
    return localParts(transform_).full;
}

FbxAMatrix FbxNode::EvaluateGlobalTransform(FbxTime, EPivotSet, bool, bool) const
{
    // Walk up first: hierarchies from files can be deep, so no recursion.
    std::vector<const FbxNode*> chain;
    for (const FbxNode* n = this; n; n = n->parent_)
        chain.push_back(n);
    FbxAMatrix global;
    const FbxNodeTransform* parentData = nullptr;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        global = inherit(global, parentData, (*it)->transform_);
        parentData = &(*it)->transform_;
    }
    return global;
}

} // namespace fbxsdk
