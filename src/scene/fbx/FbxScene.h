#pragma once

// A scene: the file's own node tree plus the objects built on it (nodes, meshes, UV elements). Only what
// the objects change goes back into the tree, so a scene written unchanged is the file it was read from.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FbxDocument.h"
#include "FbxMesh.h"
#include "FbxNode.h"
#include "FbxObject.h"

namespace fbxsdk {

class FbxSystemUnit {
public:
    explicit FbxSystemUnit(double centimetresPerUnit = 1.0) : scale_(centimetresPerUnit) {}
    // Centimetres per scene unit: 1 for centimetres, 100 for metres, 2.54 for inches.
    double GetScaleFactor() const { return scale_; }

private:
    double scale_;
};

class FbxGlobalSettings {
public:
    const FbxSystemUnit& GetSystemUnit() const { return unit_; }
    const FbxSystemUnit& GetOriginalSystemUnit() const { return originalUnit_; }
    void setUnits(FbxSystemUnit unit, FbxSystemUnit original)
    {
        unit_ = unit;
        originalUnit_ = original;
    }

private:
    FbxSystemUnit unit_;
    FbxSystemUnit originalUnit_;
};

class FbxScene : public FbxObject {
public:
    static FbxScene* Create(FbxManager* manager, const char* name);

    FbxNode* GetRootNode() const { return root_; }
    FbxGlobalSettings& GetGlobalSettings() { return globals_; }
    const FbxGlobalSettings& GetGlobalSettings() const { return globals_; }

    // A deep copy: a new scene of the same manager, with every change made so far.
    FbxObject* Clone(ECloneType type = eDeepClone, FbxObject* container = nullptr, void* cloneSet = nullptr) const override;

    // Replaces the scene's content with a document and builds its objects; false with a reason when the
    // document's objects are inconsistent (the scene is then empty).
    bool loadDocument(fbx::Document doc, std::string& error);
    // The document with the objects' changes written back (UV elements, and points after ApplyPivot).
    fbx::Document exportDocument() const;

    // Gives a node that shares its mesh with other nodes a copy of its own (a new "Geometry" record
    // connected in place of the shared one), so its UVs can differ from the other instances'. Returns
    // the node's mesh, unchanged when it shares it with nobody; null with a reason when the mesh cannot
    // be copied (no mesh, or deformers such as skins depend on the shared one).
    FbxMesh* detachSharedMesh(FbxNode* node, std::string& error);

    // Objects of the scene, owned by it (used by the reader that fills it).
    FbxNode* createNode(std::string name);
    FbxMesh* createMesh(std::string name);
    FbxNodeAttribute* createAttribute(std::string name, FbxNodeAttribute::EType type);
    const std::vector<std::unique_ptr<FbxMesh>>& meshes() const { return meshes_; }
    const std::vector<std::unique_ptr<FbxNode>>& nodes() const { return nodes_; }

private:
    FbxScene(FbxManager* manager, std::string name);
    void clearObjects();

    fbx::Document doc_;
    FbxNode* root_ = nullptr;
    FbxGlobalSettings globals_;
    std::vector<std::unique_ptr<FbxNode>> nodes_;
    std::vector<std::unique_ptr<FbxMesh>> meshes_;
    std::vector<std::unique_ptr<FbxNodeAttribute>> attributes_;
};

// Builds the objects of a scene from its document (in FbxSceneReader.cpp).
bool buildSceneObjects(FbxScene& scene, const fbx::Document& doc, std::string& error);
// The records of one element type of a geometry in layer order, as the reader takes them (in
// FbxSceneReader.cpp); the writer rewrites the same records.
std::vector<const fbx::Node*> layeredElements(const fbx::Node& geometry, std::string_view type);
// Writes the objects' changes back into a copy of the document (in FbxSceneWriter.cpp).
void writeSceneChanges(const FbxScene& scene, fbx::Document& doc);

} // namespace fbxsdk
