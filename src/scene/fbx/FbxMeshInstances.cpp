// Splitting a shared mesh: instances of one mesh carry one set of UVs in the file, so an instance that
// needs UVs of its own gets its own copy of the mesh record.

#include <algorithm>
#include <limits>

#include "FbxScene.h"

namespace fbxsdk {

namespace {

using fbx::Node;

// Connection ends count as well as record ids, so a new id cannot match a reference to an object
// that has no record. With record ids 5 and 9 and a connection naming 12, the result is 12 and the
// copy gets 13. Starting at 0 keeps the new id positive even if the file's ids are all negative.
std::int64_t largestId(const fbx::Document& doc)
{
    std::int64_t largest = 0;
    if (const Node* objects = doc.node("Objects"))
        for (const Node& r : objects->children)
            if (const fbx::Property* id = r.property(0); id && id->isNumber())
                largest = std::max(largest, id->toInt());
    // Property 0 is the connection's kind, such as "OO"; 1 and 2 are the child and parent ids.
    if (const Node* connections = doc.node("Connections"))
        for (const Node& c : connections->children)
            for (std::size_t i = 1; i < 3 && i < c.properties.size(); ++i)
                largest = std::max(largest, c.properties[i].toInt());
    return largest;
}

bool isConnection(const Node& c, std::int64_t child, std::int64_t parent)
{
    return c.name == "C" && c.properties.size() >= 3 && c.properties[1].toInt() == child && c.properties[2].toInt() == parent;
}

} // namespace

FbxMesh* FbxScene::detachSharedMesh(FbxNode* node, std::string& error)
{
    FbxMesh* shared = node ? node->GetMesh() : nullptr;
    if (!shared) {
        error = "the node has no mesh";
        return nullptr;
    }
    const auto users = std::count_if(nodes_.begin(), nodes_.end(), [shared](const auto& n) { return n->GetMesh() == shared; });
    // A second call for a node already split ends here and returns its own copy.
    if (users < 2)
        return shared;
    Node* objects = doc_.node("Objects");
    Node* connections = doc_.node("Connections");
    if (!objects || !connections || shared->recordIndex() >= objects->children.size()) {
        error = "the mesh of '" + std::string(node->GetName()) + "' has no record to copy";
        return nullptr;
    }
    const Node& record = objects->children[shared->recordIndex()];
    const std::int64_t sharedId = record.properties.at(0).toInt();
    // Connections that have the mesh as parent name its id, so a copy under a new id would lack
    // those dependants.
    const bool hasDependants = std::any_of(connections->children.begin(), connections->children.end(),
        [sharedId](const Node& c) { return c.name == "C" && c.properties.size() >= 3 && c.properties[2].toInt() == sharedId; });
    if (hasDependants) {
        error = "the mesh of '" + std::string(node->GetName()) +
            "' is shared with other objects and has deformers, so its objects cannot get different UVs";
        return nullptr;
    }
    const auto link = std::find_if(connections->children.begin(), connections->children.end(),
        [&](const Node& c) { return isConnection(c, sharedId, node->objectId()); });
    if (link == connections->children.end()) {
        error = "the mesh of '" + std::string(node->GetName()) + "' is not connected to it in the file";
        return nullptr;
    }
    const std::int64_t largest = largestId(doc_);
    // Guards the addition below against signed overflow. It is also the last failure check: the
    // document and scene stay unchanged whenever null is returned.
    if (largest == std::numeric_limits<std::int64_t>::max()) {
        error = "the file's object ids leave no free id for a copy of the mesh of '" + std::string(node->GetName()) + "'";
        return nullptr;
    }
    const std::int64_t copyId = largest + 1;
    // Copied before the push_back below, which may reallocate the children and leave the record
    // reference dangling.
    Node copy = record;
    copy.properties[0] = fbx::Property::int64(copyId);
    // Only this node's connection moves to the copy; the other instances keep the shared id.
    link->properties[1] = fbx::Property::int64(copyId);
    objects->children.push_back(std::move(copy));

    FbxMesh* mesh = createMesh(shared->GetName());
    mesh->copyContentFrom(*shared);
    // Appending leaves the record indices of the other meshes valid.
    mesh->setRecordIndex(objects->children.size() - 1);
    node->setAttribute(mesh);
    return mesh;
}

} // namespace fbxsdk
