/*
 * Loads a model file through FileStreamAssimp into an FBX importer and flattens the resulting
 * scene into the lists of ImportedScene. importThroughStream walks the nodes breadth first and
 * hands each one with a mesh to readMesh, which takes positions through worldTransform and UVs
 * through cornerUV. The lists are only appended to, so pass a fresh scene for each file.
 */
#include "ImportThroughStream.h"

#include <deque>

#include <Fbx.h>
#include <FileStreamAssimp.h>

namespace modelfixture {

namespace {

using namespace fbxsdk;

FbxAMatrix worldTransform(FbxNode& node)
{
    // The geometric offset belongs to the node's own mesh and is not part of the global transform;
    // multiplied on the right, it acts on a point first.
    const FbxAMatrix geometric(node.GetGeometricTranslation(FbxNode::eSourcePivot),
                               node.GetGeometricRotation(FbxNode::eSourcePivot),
                               node.GetGeometricScaling(FbxNode::eSourcePivot));
    return node.EvaluateGlobalTransform() * geometric;
}

glm::vec2 cornerUV(const FbxGeometryElementUV& uv, int corner, int controlPoint)
{
    // Any mapping mode but eByControlPoint is read as one entry per polygon corner.
    int index = uv.GetMappingMode() == FbxLayerElement::eByControlPoint ? controlPoint : corner;
    if (uv.GetReferenceMode() != FbxLayerElement::eDirect)
        index = uv.GetIndexArray().GetAt(index);
    const FbxVector2 v = uv.GetDirectArray().GetAt(index);
    return {static_cast<float>(v[0]), static_cast<float>(v[1])};
}

void readMesh(FbxNode& node, ImportedScene& out)
{
    FbxMesh& mesh = *node.GetMesh();
    const FbxAMatrix world = worldTransform(node);
    out.nodeNames.push_back(node.GetName());
    const int sets = mesh.GetElementUVCount();
    if (out.uvSets.size() < static_cast<std::size_t>(sets))
        out.uvSets.resize(static_cast<std::size_t>(sets));
    // Runs on across polygons: after a quad, a triangle's corners are 4, 5 and 6.
    int corner = 0;
    for (int p = 0; p < mesh.GetPolygonCount(); ++p) {
        out.polygonSizes.push_back(static_cast<std::size_t>(mesh.GetPolygonSize(p)));
        for (int k = 0; k < mesh.GetPolygonSize(p); ++k, ++corner) {
            const int point = mesh.GetPolygonVertex(p, k);
            const FbxVector4 w = world.MultT(mesh.GetControlPointAt(point));
            out.cornerPositions.emplace_back(w[0], w[1], w[2]);
            for (int s = 0; s < sets; ++s)
                out.uvSets[static_cast<std::size_t>(s)].push_back(cornerUV(*mesh.GetElementUV(s), corner, point));
        }
    }
}

} // namespace

bool importThroughStream(const std::string& path, ImportedScene& scene, std::string& error)
{
    FbxManager* manager = FbxManager::Create();
    // The importer keeps using this stream through Import, so it has to outlive that call.
    FileStreamAssimp stream(path, &scene.metadata, "");
    FbxImporter* importer = FbxImporter::Create(manager, "");
    bool ok = importer->Initialize(&stream, nullptr, 0, nullptr);
    if (!ok) {
        // The stream's own message comes first; the importer's status fills in when there is none.
        error = stream.getErrorString();
        if (error.empty())
            error = importer->GetStatus().GetErrorString();
    }
    FbxScene* fbxScene = FbxScene::Create(manager, path.c_str());
    if (ok && !importer->Import(fbxScene)) {
        error = importer->GetStatus().GetErrorString();
        ok = false;
    }
    if (ok) {
        scene.fbx = stream.data();
        scene.unitScale = fbxScene->GetGlobalSettings().GetSystemUnit().GetScaleFactor();
        std::deque<FbxNode*> queue{fbxScene->GetRootNode()};
        while (!queue.empty()) {
            FbxNode* node = queue.front();
            queue.pop_front();
            for (int i = 0; node && i < node->GetChildCount(); ++i)
                queue.push_back(node->GetChild(i));
            if (node && node->GetMesh())
                readMesh(*node, scene);
        }
    }
    // Also frees the importer and the scene, on success and failure alike.
    manager->Destroy();
    return ok;
}

} // namespace modelfixture
