// libFuzzer target for the FBX reader: any bytes go through the document reader and, when they parse,
// through the object layer the import uses (transforms, polygons, normals, UV elements) and back out
// through both writers.

#include <cstdint>
#include <deque>
#include <string>

#include "Fbx.h"
#include "FbxBinaryFormat.h"
#include "FbxDocumentIO.h"

namespace {

void walkScene(fbxsdk::FbxScene& scene)
{
    using namespace fbxsdk;
    std::deque<FbxNode*> queue{scene.GetRootNode()};
    int meshNodes = 0;
    std::string error;
    while (!queue.empty()) {
        FbxNode* node = queue.front();
        queue.pop_front();
        for (int i = 0; i < node->GetChildCount(); ++i)
            queue.push_back(node->GetChild(i));
        FbxMesh* mesh = node->GetMesh();
        if (!mesh)
            continue;
        // Every second instance gets its own mesh, as export does for instances with other UVs.
        if (++meshNodes % 2 == 0)
            if (FbxMesh* own = scene.detachSharedMesh(node, error))
                mesh = own;
        const FbxAMatrix world = node->EvaluateGlobalTransform() *
            FbxAMatrix(node->GetGeometricTranslation(FbxNode::eSourcePivot), node->GetGeometricRotation(FbxNode::eSourcePivot),
                node->GetGeometricScaling(FbxNode::eSourcePivot));
        for (int p = 0; p < mesh->GetPolygonCount(); ++p) {
            for (int k = 0; k < mesh->GetPolygonSize(p); ++k) {
                world.MultT(mesh->GetControlPointAt(mesh->GetPolygonVertex(p, k)));
                FbxVector4 n;
                mesh->GetPolygonVertexNormal(p, k, n);
            }
        }
        for (int i = 0; i < mesh->GetElementUVCount(); ++i) {
            FbxGeometryElementUV* uv = mesh->GetElementUV(i);
            for (int c = 0; c < uv->GetIndexArray().GetCount(); ++c)
                uv->GetDirectArray().GetAt(uv->GetIndexArray().GetAt(c));
        }
        // The export road: rewrite the first element's arrays.
        if (FbxGeometryElementUV* uv = mesh->GetElementUV(0)) {
            uv->SetMappingMode(FbxLayerElement::eByPolygonVertex);
            uv->GetIndexArray().Resize(mesh->GetPolygonVertexCount());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fbx::Document doc;
    std::string error;
    // The budget the importer reads with: a memory bomb fails here instead of exhausting the fuzzer.
    fbx::MemoryBudget budget(fbx::readBudget(size));
    if (!fbx::readDocument({data, size}, doc, error, budget)) {
        if (error.empty())
            __builtin_trap(); // every failure must say why
        return 0;
    }
    // What we write, we must read again (within the same budget: the written file may be smaller).
    if (doc.format == fbx::FileFormat::Binary) {
        fbx::Document again;
        fbx::MemoryBudget rereadBudget(budget.limit());
        if (!fbx::readBinary(fbx::writeBinary(doc), again, error, rereadBudget))
            __builtin_trap();
    }
    static fbxsdk::FbxManager* manager = fbxsdk::FbxManager::Create();
    fbxsdk::FbxScene* scene = fbxsdk::FbxScene::Create(manager, "fuzz");
    if (scene->loadDocument(std::move(doc), error)) {
        walkScene(*scene);
        fbx::Document out = scene->exportDocument();
        fbx::writeDocument(out, fbx::FileFormat::Binary);
        fbx::writeDocument(out, fbx::FileFormat::Ascii);
    }
    scene->Destroy();
    return 0;
}
