/*
 * Holds a document together with the objects built from it. Loading rebuilds the objects from the
 * document, exporting writes their changes into a copy of it, and cloning loads that export into a
 * new scene. The objects are held by unique_ptr, so the raw pointers handed out survive vector
 * growth but not the next load.
 */
#include "FbxScene.h"

#include "FbxManager.h"

namespace fbxsdk {

FbxScene::FbxScene(FbxManager* manager, std::string name) : FbxObject(manager, std::move(name)) { clearObjects(); }

FbxScene* FbxScene::Create(FbxManager* manager, const char* name)
{
    if (!manager)
        return nullptr;
    return manager->adopt(std::unique_ptr<FbxScene>(new FbxScene(manager, name ? name : "")));
}

// Leaves doc_ alone, and makes a new root so that GetRootNode is not null even in an empty scene.
void FbxScene::clearObjects()
{
    nodes_.clear();
    meshes_.clear();
    attributes_.clear();
    globals_ = FbxGlobalSettings();
    root_ = createNode("RootNode");
}

FbxNode* FbxScene::createNode(std::string name)
{
    nodes_.push_back(std::make_unique<FbxNode>(GetFbxManager(), std::move(name)));
    return nodes_.back().get();
}

FbxMesh* FbxScene::createMesh(std::string name)
{
    meshes_.push_back(std::make_unique<FbxMesh>(GetFbxManager(), std::move(name)));
    return meshes_.back().get();
}

FbxNodeAttribute* FbxScene::createAttribute(std::string name, FbxNodeAttribute::EType type)
{
    attributes_.push_back(std::make_unique<FbxNodeAttribute>(GetFbxManager(), std::move(name), type));
    return attributes_.back().get();
}

bool FbxScene::loadDocument(fbx::Document doc, std::string& error)
{
    clearObjects();
    doc_ = std::move(doc);
    if (!buildSceneObjects(*this, doc_, error)) {
        // The build adds objects as it reads, so a failure can leave some behind.
        doc_ = fbx::Document{};
        clearObjects();
        return false;
    }
    return true;
}

fbx::Document FbxScene::exportDocument() const
{
    fbx::Document out = doc_;
    writeSceneChanges(*this, out);
    return out;
}

FbxObject* FbxScene::Clone(ECloneType, FbxObject*, void*) const
{
    FbxScene* copy = Create(GetFbxManager(), GetName());
    if (!copy)
        return nullptr;
    std::string error;
    if (!copy->loadDocument(exportDocument(), error)) {
        copy->Destroy();
        return nullptr;
    }
    return copy;
}

} // namespace fbxsdk
