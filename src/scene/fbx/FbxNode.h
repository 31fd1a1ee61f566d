#pragma once

// Nodes of the scene graph ("Model" records) and what hangs on them.

#include <memory>
#include <vector>

#include "FbxObject.h"

namespace fbxsdk {

class FbxMesh;
class FbxScene;

// What a node carries: a mesh, or another kind of attribute (null, camera, light, curve, ...).
class FbxNodeAttribute : public FbxObject {
public:
    enum EType { eUnknown, eNull, eMesh, eOther };

    virtual EType GetAttributeType() const { return type_; }

    FbxNodeAttribute(FbxManager* manager, std::string name, EType type)
        : FbxObject(manager, std::move(name)), type_(type)
    {
    }

private:
    EType type_;
};

// The static transform properties of a node, as the file gives them (angles in degrees).
struct FbxNodeTransform {
    FbxVector4 translation{0, 0, 0};
    FbxVector4 rotation{0, 0, 0};
    FbxVector4 scaling{1, 1, 1};
    FbxVector4 rotationOffset{0, 0, 0};
    FbxVector4 rotationPivot{0, 0, 0};
    FbxVector4 scalingOffset{0, 0, 0};
    FbxVector4 scalingPivot{0, 0, 0};
    FbxVector4 preRotation{0, 0, 0};
    FbxVector4 postRotation{0, 0, 0};
    FbxVector4 geometricTranslation{0, 0, 0};
    FbxVector4 geometricRotation{0, 0, 0};
    FbxVector4 geometricScaling{1, 1, 1};
    EFbxRotationOrder rotationOrder = EFbxRotationOrder::eEulerXYZ;
    // Without it, pre- and post-rotation and the rotation order play no part.
    bool rotationActive = false;
    // 0 RrSs (parent scale applied after the child's rotation), 1 RSrs (plain product), 2 Rrs (parent
    // scale not inherited).
    int inheritType = 1;
};

class FbxNode : public FbxObject {
public:
    enum EPivotSet { eSourcePivot, eDestinationPivot };

    FbxNode(FbxManager* manager, std::string name) : FbxObject(manager, std::move(name)) {}

    int GetChildCount(bool recursive = false) const;
    FbxNode* GetChild(int index) const;
    FbxNode* GetParent() const { return parent_; }

    // The node's attribute, or null; GetMesh only when the attribute is a mesh.
    FbxNodeAttribute* GetNodeAttribute() const { return attribute_; }
    FbxMesh* GetMesh() const;

    // Global transform of the static pose: every ancestor's local transform with pivots, offsets, pre- and
    // post-rotation, rotation order and inheritance type; without the node's geometric transform.
    FbxAMatrix EvaluateGlobalTransform(FbxTime time = FBXSDK_TIME_INFINITE, EPivotSet pivotSet = eSourcePivot,
        bool applyTarget = false, bool forceEval = false) const;
    // The node's transform relative to its parent.
    FbxAMatrix EvaluateLocalTransform(FbxTime time = FBXSDK_TIME_INFINITE, EPivotSet pivotSet = eSourcePivot,
        bool applyTarget = false, bool forceEval = false) const;

    // The geometric transform: it moves the node's attribute only, not its children.
    FbxVector4 GetGeometricTranslation(EPivotSet) const { return transform_.geometricTranslation; }
    FbxVector4 GetGeometricRotation(EPivotSet) const { return transform_.geometricRotation; }
    FbxVector4 GetGeometricScaling(EPivotSet) const { return transform_.geometricScaling; }

    void setTransformData(const FbxNodeTransform& t) { transform_ = t; }
    void addChild(FbxNode* child);
    void setAttribute(FbxNodeAttribute* attribute) { attribute_ = attribute; }
    // The id of the node's "Model" record in its document.
    void setObjectId(std::int64_t id) { objectId_ = id; }
    std::int64_t objectId() const { return objectId_; }

private:
    std::int64_t objectId_ = 0;
    FbxNode* parent_ = nullptr;
    std::vector<FbxNode*> children_;
    FbxNodeAttribute* attribute_ = nullptr;
    FbxNodeTransform transform_;
};

} // namespace fbxsdk
