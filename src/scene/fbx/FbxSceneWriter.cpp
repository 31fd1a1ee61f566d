// Writes what the objects changed back into the document: a mesh's UV elements ("LayerElementUV" records
// and the "LayerElement" entries of its layers that name them) and, after ApplyPivot, its points and
// normals. Records that come out equal to the file's keep the file's bytes.

#include <algorithm>

#include "FbxScene.h"

namespace fbxsdk {

namespace {

using fbx::Node;
using fbx::Property;

Node textRecord(std::string name, std::string value) { return Node(std::move(name), {Property::string(std::move(value))}); }
Node intRecord(std::string name, std::int32_t value) { return Node(std::move(name), {Property::int32(value)}); }

// The finished node is compared with the file's old records in rewriteUVRecords, so a change to
// what is built here also changes which of those are kept.
Node uvRecord(const FbxGeometryElementUV& uv, int typedIndex)
{
    Node r("LayerElementUV", {Property::int32(typedIndex)});
    r.addChild(intRecord("Version", 101));
    r.addChild(textRecord("Name", uv.GetName()));
    r.addChild(textRecord("MappingInformationType", FbxLayerElement::mappingName(uv.GetMappingMode())));
    r.addChild(textRecord("ReferenceInformationType", FbxLayerElement::referenceName(uv.GetReferenceMode())));
    const auto& direct = uv.GetDirectArray().values();
    // The pairs are flattened: three UVs give six doubles, the last pair at 4 and 5.
    std::vector<double> values(direct.size() * 2);
    for (std::size_t i = 0; i < direct.size(); ++i) {
        values[2 * i] = direct[i][0];
        values[2 * i + 1] = direct[i][1];
    }
    r.addChild(Node("UV", {Property::doubleArray(std::move(values))}));
    if (uv.GetReferenceMode() != FbxLayerElement::eDirect)
        r.addChild(Node("UVIndex", {Property::int32Array(uv.GetIndexArray().values())}));
    return r;
}

// The typed index has to equal the first property uvRecord gave the element, as that number ties
// the entry to its record; both get the element's position j.
Node layerEntry(int typedIndex)
{
    Node entry("LayerElement");
    entry.addChild(textRecord("Type", "LayerElementUV"));
    entry.addChild(intRecord("TypedIndex", typedIndex));
    return entry;
}

bool isUVEntry(const Node& n)
{
    if (n.name != "LayerElement")
        return false;
    const Node* type = n.child("Type");
    // An entry without a Type, or whose Type has no value, does not count as a UV entry and stays
    // in its layer.
    return type && type->property(0) && type->property(0)->text() == "LayerElementUV";
}

// A layer without a readable number gets -1: it matches no element, and it sorts below each of
// them when the place for a new layer is sought.
std::int64_t layerNumber(const Node& layer) { return layer.property(0) ? layer.property(0)->toInt(-1) : -1; }

// Replaces the geometry's UV element records, keeping an old record wherever the new one equals it.
void rewriteUVRecords(Node& geometry, const FbxMesh& mesh)
{
    std::vector<Node> old;
    std::size_t insertAt = geometry.children.size();
    bool found = false;
    for (std::size_t i = 0; i < geometry.children.size();) {
        if (geometry.children[i].name == "LayerElementUV") {
            // The first old record marks the place for all the new ones. Later records are erased
            // behind it, so the index stays valid: with UV records at 1 and 3, both go and the new
            // ones start at 1.
            if (!found)
                insertAt = i;
            found = true;
            old.push_back(std::move(geometry.children[i]));
            geometry.children.erase(geometry.children.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            // Nothing has been erased while found is false, so insertAt still equal to the size
            // means that no layer was seen yet. Without layers or old records the new ones go at
            // the end.
            if (!found && geometry.children[i].name == "Layer" && insertAt == geometry.children.size())
                insertAt = i; // new elements go before the layers when there were none
            ++i;
        }
    }
    std::vector<Node> fresh;
    for (std::size_t j = 0; j < mesh.uvElements().size(); ++j) {
        Node r = uvRecord(*mesh.uvElements()[j], static_cast<int>(j));
        // The old record is copied, not moved, so it stays whole for the searches of later
        // elements.
        const auto same = std::find(old.begin(), old.end(), r);
        fresh.push_back(same != old.end() ? *same : std::move(r));
    }
    geometry.children.insert(geometry.children.begin() + static_cast<std::ptrdiff_t>(insertAt),
        std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
}

// Element j goes into layer j; UV entries are replaced where they stood, layers are added as needed, and
// a layer that held nothing but a UV entry goes when that entry goes.
void rewriteLayerEntries(Node& geometry, std::size_t uvCount)
{
    // Both vectors run parallel to geometry.children, so a layer inserted below needs an insert in
    // each of them too. SIZE_MAX marks a layer that had no UV entry.
    std::vector<std::size_t> entryAt(geometry.children.size(), SIZE_MAX);
    std::vector<bool> lostEntry(geometry.children.size(), false);
    for (std::size_t i = 0; i < geometry.children.size(); ++i) {
        Node& layer = geometry.children[i];
        if (layer.name != "Layer")
            continue;
        auto& kids = layer.children;
        for (std::size_t k = 0; k < kids.size();) {
            if (isUVEntry(kids[k])) {
                entryAt[i] = std::min(entryAt[i], k);
                lostEntry[i] = true;
                kids.erase(kids.begin() + static_cast<std::ptrdiff_t>(k));
            } else {
                ++k;
            }
        }
    }
    for (std::size_t j = 0; j < uvCount; ++j) {
        std::size_t at = SIZE_MAX;
        // The search runs on after a match, so of two layers with the same number the last one is
        // used.
        for (std::size_t i = 0; i < geometry.children.size(); ++i)
            if (geometry.children[i].name == "Layer" && layerNumber(geometry.children[i]) == static_cast<std::int64_t>(j))
                at = i;
        if (at == SIZE_MAX) {
            Node layer("Layer", {Property::int32(static_cast<std::int32_t>(j))});
            layer.addChild(intRecord("Version", 100));
            // A new layer goes right behind the last one with a lower number, or at the end if
            // there is none: with layers 0 and 2 at children 5 and 6, layer 1 is inserted at 6.
            std::size_t after = geometry.children.size();
            for (std::size_t i = 0; i < geometry.children.size(); ++i)
                if (geometry.children[i].name == "Layer" && layerNumber(geometry.children[i]) < static_cast<std::int64_t>(j))
                    after = i + 1;
            geometry.children.insert(geometry.children.begin() + static_cast<std::ptrdiff_t>(after), std::move(layer));
            entryAt.insert(entryAt.begin() + static_cast<std::ptrdiff_t>(after), SIZE_MAX);
            lostEntry.insert(lostEntry.begin() + static_cast<std::ptrdiff_t>(after), false);
            at = after;
        }
        auto& kids = geometry.children[at].children;
        // The entry returns to where the layer's first UV entry stood; SIZE_MAX is cut down to the
        // size here and so appends.
        const std::size_t pos = std::min(entryAt[at], kids.size());
        kids.insert(kids.begin() + static_cast<std::ptrdiff_t>(pos), layerEntry(static_cast<int>(j)));
        lostEntry[at] = false;
    }
    // Going backwards, an erase shifts only layers already visited, so lostEntry still fits the
    // indices to come. When two UV elements become one, layer 1 goes if it held just the UV entry,
    // but stays if it also names normals. Layers that were empty from the start are kept.
    for (std::size_t i = geometry.children.size(); i-- > 0;) {
        const Node& layer = geometry.children[i];
        if (lostEntry[i] && layer.name == "Layer" && !layer.child("LayerElement"))
            geometry.children.erase(geometry.children.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// After ApplyPivot: the points, and the normals of the normal element the reader took.
void rewritePoints(Node& geometry, const FbxMesh& mesh)
{
    if (Node* vertices = geometry.child("Vertices")) {
        std::vector<double> values;
        values.reserve(static_cast<std::size_t>(mesh.GetControlPointsCount()) * 3);
        for (int i = 0; i < mesh.GetControlPointsCount(); ++i)
            for (int c = 0; c < 3; ++c)
                values.push_back(mesh.GetControlPointAt(i)[c]);
        // The single array replaces whatever properties the record had; the fourth component of
        // each point is not written.
        vertices->properties.assign(1, Property::doubleArray(std::move(values)));
    }
    // The normal element the reader took: the first in layer order, not necessarily the first in the file.
    const FbxGeometryElementNormal* normals = mesh.normalElement();
    const std::vector<const Node*> records = layeredElements(geometry, "LayerElementNormal");
    Node* record = nullptr;
    // The record is found again by its address because layeredElements hands out const pointers,
    // and the array must be changed in place.
    for (Node& child : geometry.children)
        if (!records.empty() && &child == records.front())
            record = &child;
    Node* array = record ? record->child("Normals") : nullptr;
    // Only the direct values are replaced, so the record's other children, such as its modes, stay
    // as they were.
    if (normals && array) {
        std::vector<double> values;
        for (const FbxVector4& n : normals->GetDirectArray().values())
            values.insert(values.end(), {n[0], n[1], n[2]});
        array->properties.assign(1, Property::doubleArray(std::move(values)));
    }
}

} // namespace

// Goes through the meshes and touches only the records of those marked as modified. A mesh finds
// its record by its position among the children of "Objects", so that list must keep the order it
// had when recordIndex was set; the rewrites change only what is inside a geometry. An index past
// the end is skipped, and without "Objects" nothing is written.
void writeSceneChanges(const FbxScene& scene, fbx::Document& doc)
{
    Node* objects = doc.node("Objects");
    if (!objects)
        return;
    for (const auto& mesh : scene.meshes()) {
        if (mesh->recordIndex() >= objects->children.size())
            continue;
        Node& geometry = objects->children[mesh->recordIndex()];
        if (mesh->uvElementsModified()) {
            rewriteUVRecords(geometry, *mesh);
            rewriteLayerEntries(geometry, mesh->uvElements().size());
        }
        if (mesh->pointsModified())
            rewritePoints(geometry, *mesh);
    }
}

} // namespace fbxsdk
