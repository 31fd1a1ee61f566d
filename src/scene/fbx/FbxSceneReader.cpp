// Builds the objects of a scene from the document: "Model" records become nodes, linked by the "C"
// connections into a tree under the root; "Geometry" meshes become meshes with their normals and UV
// elements; the global settings give the unit.

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "FbxScene.h"

namespace fbxsdk {

namespace {

using fbx::Node;

// Property values of one object: its own "Properties70", then its type's template from "Definitions".
class PropertyLookup {
public:
    PropertyLookup(const Node* own, const Node* fallback) : own_(own), fallback_(fallback) {}

    const Node* find(std::string_view name) const
    {
        if (const Node* p = findIn(own_, name))
            return p;
        return findIn(fallback_, name);
    }

    FbxVector4 vector(std::string_view name, FbxVector4 fallback) const
    {
        const Node* p = find(name);
        if (!p || p->properties.size() < 7)
            return fallback;
        return {p->properties[4].toDouble(fallback[0]), p->properties[5].toDouble(fallback[1]),
            p->properties[6].toDouble(fallback[2]), fallback[3]};
    }

    double number(std::string_view name, double fallback) const
    {
        const Node* p = find(name);
        return p && p->properties.size() >= 5 ? p->properties[4].toDouble(fallback) : fallback;
    }

    std::int64_t integer(std::string_view name, std::int64_t fallback) const
    {
        const Node* p = find(name);
        return p && p->properties.size() >= 5 ? p->properties[4].toInt(fallback) : fallback;
    }

private:
    static const Node* findIn(const Node* props, std::string_view name)
    {
        if (!props)
            return nullptr;
        for (const Node& p : props->children)
            if (p.name == "P" && !p.properties.empty() && p.properties[0].text() == name)
                return &p;
        return nullptr;
    }

    const Node* own_;
    const Node* fallback_;
};

// "Definitions" → ObjectType "Model" → PropertyTemplate → Properties70.
const Node* templateProperties(const fbx::Document& doc, std::string_view objectType)
{
    const Node* defs = doc.node("Definitions");
    if (!defs)
        return nullptr;
    for (const Node* type : defs->childrenNamed("ObjectType")) {
        if (type->properties.empty() || type->properties[0].text() != objectType)
            continue;
        if (const Node* tmpl = type->child("PropertyTemplate"))
            return tmpl->child("Properties70");
    }
    return nullptr;
}

std::string childText(const Node& node, std::string_view name)
{
    const Node* c = node.child(name);
    return c && c->property(0) ? c->property(0)->text() : std::string();
}

const fbx::Property* childArray(const Node& node, std::string_view name)
{
    const Node* c = node.child(name);
    const fbx::Property* p = c ? c->property(0) : nullptr;
    return p && p->isArray() ? p : nullptr;
}

FbxNodeTransform readTransform(const PropertyLookup& props)
{
    FbxNodeTransform t;
    const FbxVector4 zero(0, 0, 0), one(1, 1, 1);
    t.translation = props.vector("Lcl Translation", zero);
    t.rotation = props.vector("Lcl Rotation", zero);
    t.scaling = props.vector("Lcl Scaling", one);
    t.rotationOffset = props.vector("RotationOffset", zero);
    t.rotationPivot = props.vector("RotationPivot", zero);
    t.scalingOffset = props.vector("ScalingOffset", zero);
    t.scalingPivot = props.vector("ScalingPivot", zero);
    t.preRotation = props.vector("PreRotation", zero);
    t.postRotation = props.vector("PostRotation", zero);
    t.geometricTranslation = props.vector("GeometricTranslation", zero);
    t.geometricRotation = props.vector("GeometricRotation", zero);
    t.geometricScaling = props.vector("GeometricScaling", one);
    const std::int64_t order = props.integer("RotationOrder", 0);
    t.rotationOrder = order >= 0 && order <= 6 ? static_cast<EFbxRotationOrder>(order) : EFbxRotationOrder::eEulerXYZ;
    t.rotationActive = props.integer("RotationActive", 0) != 0;
    const std::int64_t inherit = props.integer("InheritType", 1);
    t.inheritType = inherit >= 0 && inherit <= 2 ? static_cast<int>(inherit) : 1;
    return t;
}

// Polygons from "PolygonVertexIndex": a negative value (bitwise not of the index) ends a polygon.
bool readPolygons(const Node& geometry, const std::string& name, int controlPoints, std::vector<int>& vertices,
    std::vector<int>& starts, std::string& error)
{
    starts.assign(1, 0);
    const fbx::Property* pvi = childArray(geometry, "PolygonVertexIndex");
    if (!pvi)
        return true; // a mesh without polygons
    const std::size_t n = pvi->arraySize();
    if (n > static_cast<std::size_t>(INT32_MAX)) {
        error = "mesh '" + name + "' has too many polygon corners";
        return false;
    }
    vertices.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t raw = pvi->arrayInt(i);
        const std::int64_t v = raw < 0 ? ~raw : raw; // ~raw: no overflow for the most negative value
        if (v >= controlPoints) {
            error = "mesh '" + name + "' has a polygon corner on point " + std::to_string(v) + " but only " +
                std::to_string(controlPoints) + " points";
            return false;
        }
        vertices[i] = static_cast<int>(v);
        if (raw < 0)
            starts.push_back(static_cast<int>(i + 1));
    }
    if (starts.back() != static_cast<int>(n))
        starts.push_back(static_cast<int>(n)); // an unclosed last polygon still counts
    return true;
}

// A layer element: its name and modes, its values from `valuesName` (`width` numbers each, turned into
// one value by `make`) and its index array.
template <class Element, class Make>
std::unique_ptr<Element> readElement(const Node& record, std::string_view valuesName, std::size_t width,
    std::string_view indexName, Make make)
{
    auto element = std::make_unique<Element>();
    element->load(childText(record, "Name"), FbxLayerElement::mappingFromName(childText(record, "MappingInformationType")),
        FbxLayerElement::referenceFromName(childText(record, "ReferenceInformationType")));
    std::vector<decltype(make(nullptr, 0))> direct;
    if (const fbx::Property* p = childArray(record, valuesName)) {
        direct.resize(p->arraySize() / width);
        for (std::size_t i = 0; i < direct.size(); ++i)
            direct[i] = make(p, i * width);
    }
    element->GetDirectArray().load(std::move(direct));
    const fbx::Property* index = childArray(record, indexName);
    element->GetIndexArray().load(index ? index->toInt32s() : std::vector<int>{});
    return element;
}

std::unique_ptr<FbxGeometryElementUV> readUV(const Node& record)
{
    return readElement<FbxGeometryElementUV>(record, "UV", 2, "UVIndex", [](const fbx::Property* p, std::size_t at) {
        return p ? FbxVector2(p->arrayDouble(at), p->arrayDouble(at + 1)) : FbxVector2();
    });
}

std::unique_ptr<FbxGeometryElementNormal> readNormals(const Node& record)
{
    return readElement<FbxGeometryElementNormal>(record, "Normals", 3, "NormalsIndex", [](const fbx::Property* p, std::size_t at) {
        return p ? FbxVector4(p->arrayDouble(at), p->arrayDouble(at + 1), p->arrayDouble(at + 2), 0.0) : FbxVector4();
    });
}


bool readMesh(const Node& geometry, FbxMesh& mesh, std::string& error)
{
    std::vector<FbxVector4> points;
    if (const fbx::Property* v = childArray(geometry, "Vertices")) {
        if (v->arraySize() / 3 > static_cast<std::size_t>(INT32_MAX)) {
            error = "mesh '" + std::string(mesh.GetName()) + "' has too many points";
            return false;
        }
        points.resize(v->arraySize() / 3);
        for (std::size_t i = 0; i < points.size(); ++i)
            points[i] = FbxVector4(v->arrayDouble(3 * i), v->arrayDouble(3 * i + 1), v->arrayDouble(3 * i + 2));
    }
    std::vector<int> vertices, starts;
    if (!readPolygons(geometry, mesh.GetName(), static_cast<int>(points.size()), vertices, starts, error))
        return false;
    mesh.loadGeometry(std::move(points), std::move(vertices), std::move(starts));
    const auto normalRecords = layeredElements(geometry, "LayerElementNormal");
    if (!normalRecords.empty())
        mesh.loadNormals(readNormals(*normalRecords.front()));
    for (const Node* record : layeredElements(geometry, "LayerElementUV"))
        mesh.loadUV(readUV(*record));
    return true;
}

struct ObjectEntry {
    const Node* record = nullptr;
    FbxNode* node = nullptr;               // for "Model"
    FbxNodeAttribute* attribute = nullptr; // for "Geometry" and "NodeAttribute"
};

void readUnits(FbxScene& scene, const fbx::Document& doc)
{
    const Node* settings = doc.node("GlobalSettings");
    const PropertyLookup props(settings ? settings->child("Properties70") : nullptr, nullptr);
    double unit = props.number("UnitScaleFactor", 1.0);
    double original = props.number("OriginalUnitScaleFactor", unit);
    if (!(unit > 0.0))
        unit = 1.0; // a zero or negative unit would scale everything away
    if (!(original > 0.0))
        original = unit;
    scene.GetGlobalSettings().setUnits(FbxSystemUnit(unit), FbxSystemUnit(original));
}

// The trees the node links have made so far (union-find), to refuse a link that would close a loop: a
// node still without a parent tops its tree, so hanging it under a node of that same tree is a loop.
class LinkedTrees {
public:
    bool hasParent(const FbxNode* n) const { return up_.contains(n); }
    bool sameTree(const FbxNode* a, const FbxNode* b) { return top(a) == top(b); }
    void join(const FbxNode* child, const FbxNode* parent) { up_[top(child)] = top(parent); }

private:
    const FbxNode* top(const FbxNode* n)
    {
        for (auto it = up_.find(n); it != up_.end(); it = up_.find(n)) {
            const auto next = up_.find(it->second);
            if (next != up_.end())
                it->second = next->second; // path halving keeps later look-ups short
            n = it->second;
        }
        return n;
    }

    std::unordered_map<const FbxNode*, const FbxNode*> up_;
};

// Links children to parents in connection order. Each object takes the first parent it is connected to
// that does not close a loop, so the links form trees and a file cannot make a walk up or down loop.
void connectObjects(FbxScene& scene, const fbx::Document& doc, std::unordered_map<std::int64_t, ObjectEntry>& objects)
{
    const Node* connections = doc.node("Connections");
    if (!connections)
        return;
    LinkedTrees trees;
    for (const Node& c : connections->children) {
        if (c.name != "C" || c.properties.size() < 3 || c.properties[0].text() != "OO")
            continue;
        const std::int64_t childId = c.properties[1].toInt(), parentId = c.properties[2].toInt();
        const auto child = objects.find(childId);
        if (child == objects.end() || childId == parentId)
            continue;
        FbxNode* parent = nullptr;
        if (parentId == 0) {
            parent = scene.GetRootNode();
        } else if (const auto p = objects.find(parentId); p != objects.end()) {
            parent = p->second.node;
        }
        if (!parent)
            continue;
        if (FbxNode* node = child->second.node) {
            if (trees.hasParent(node) || trees.sameTree(node, parent))
                continue;
            trees.join(node, parent);
            parent->addChild(node);
        } else if (child->second.attribute && parent != scene.GetRootNode()) {
            // The first attribute wins, except that a mesh takes the place of another kind.
            const FbxNodeAttribute* current = parent->GetNodeAttribute();
            if (!current || (current->GetAttributeType() != FbxNodeAttribute::eMesh &&
                                child->second.attribute->GetAttributeType() == FbxNodeAttribute::eMesh))
                parent->setAttribute(child->second.attribute);
        }
    }
}

} // namespace

// The records of one element type in layer order: each "Layer" (sorted by number) names its elements by
// type and typed index. A geometry without layers takes its element records in file order.
std::vector<const fbx::Node*> layeredElements(const fbx::Node& geometry, std::string_view type)
{
    const std::vector<const Node*> records = geometry.childrenNamed(type);
    std::vector<const Node*> layers = geometry.childrenNamed("Layer");
    if (layers.empty())
        return records;
    std::stable_sort(layers.begin(), layers.end(), [](const Node* a, const Node* b) {
        return (a->property(0) ? a->property(0)->toInt() : 0) < (b->property(0) ? b->property(0)->toInt() : 0);
    });
    // Records by typed index, the first of each index: a file cannot make this quadratic.
    std::unordered_map<std::int64_t, const Node*> byIndex;
    for (const Node* r : records)
        if (r->property(0))
            byIndex.emplace(r->property(0)->toInt(), r);
    std::vector<const Node*> out;
    std::unordered_set<const Node*> taken;
    for (const Node* layer : layers) {
        for (const Node* entry : layer->childrenNamed("LayerElement")) {
            if (childText(*entry, "Type") != type)
                continue;
            const Node* typed = entry->child("TypedIndex");
            if (!typed || !typed->property(0))
                continue;
            const auto found = byIndex.find(typed->property(0)->toInt());
            if (found != byIndex.end() && taken.insert(found->second).second)
                out.push_back(found->second);
        }
    }
    return out;
}

bool buildSceneObjects(FbxScene& scene, const fbx::Document& doc, std::string& error)
{
    readUnits(scene, doc);
    const Node* objectsRecord = doc.node("Objects");
    if (!objectsRecord)
        return true; // a file without objects is an empty scene
    const Node* modelTemplate = templateProperties(doc, "Model");
    std::unordered_map<std::int64_t, ObjectEntry> objects;
    const auto& records = objectsRecord->children;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Node& r = records[i];
        if (r.properties.size() < 2 || !r.properties[0].isNumber())
            continue;
        const std::int64_t id = r.properties[0].toInt();
        if (id == 0 || objects.count(id))
            continue; // 0 is the scene root; a repeated id keeps its first object
        const std::string name(fbx::objectNameOf(r.properties[1].text()));
        const std::string kind = r.properties.size() > 2 ? r.properties[2].text() : std::string();
        ObjectEntry entry{&r, nullptr, nullptr};
        if (r.name == "Model") {
            entry.node = scene.createNode(name);
            entry.node->setObjectId(id);
            entry.node->setTransformData(readTransform(PropertyLookup(r.child("Properties70"), modelTemplate)));
        } else if (r.name == "Geometry" && kind == "Mesh") {
            FbxMesh* mesh = scene.createMesh(name);
            mesh->setRecordIndex(i);
            if (!readMesh(r, *mesh, error))
                return false;
            entry.attribute = mesh;
        } else if (r.name == "Geometry" || r.name == "NodeAttribute") {
            entry.attribute = scene.createAttribute(name, kind == "Null" ? FbxNodeAttribute::eNull : FbxNodeAttribute::eOther);
        } else {
            continue;
        }
        objects.emplace(id, entry);
    }
    connectObjects(scene, doc, objects);
    return true;
}

} // namespace fbxsdk
