/*
 * Builds small FBX scenes in memory and turns them into bytes that tests can feed to a reader. A
 * builder collects geometry and model records together with child-parent id pairs, and its build
 * step wraps them in the surrounding header, settings, definitions and connection records.
 * Encoding then picks text or binary output and the array encoding. Two ready-made meshes and a
 * transform scene sit on top of that path. Separate helpers produce stress inputs, namely deeply
 * nested records and hand-written compressed arrays, and measure how much a piece of work raises
 * peak memory.
 */
#include "FbxFixture.h"

#include <cstring>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FbxBinaryFormat.h"
#include "FbxDocumentIO.h"
#include "FbxZlib.h"

namespace fixture {

using fbx::Node;
using fbx::Property;

namespace {

Node intNode(const std::string& name, int v) { return Node(name, {Property::int32(v)}); }
Node textNode(const std::string& name, const std::string& v) { return Node(name, {Property::string(v)}); }

Node emptyNode(const std::string& name)
{
    Node n(name);
    n.nullTerminated = true; // how binary writers close a record without properties
    return n;
}

std::string objectName(const std::string& name, const std::string& cls)
{
    return name + std::string(fbx::kNameClassSeparator) + cls;
}

Node header(std::uint32_t version)
{
    Node h("FBXHeaderExtension");
    h.addChild(intNode("FBXHeaderVersion", 1003));
    h.addChild(intNode("FBXVersion", static_cast<int>(version)));
    h.addChild(intNode("EncryptionType", 0));
    Node stamp("CreationTimeStamp");
    stamp.addChild(intNode("Version", 1000));
    stamp.addChild(intNode("Year", 2026));
    stamp.addChild(intNode("Month", 1));
    stamp.addChild(intNode("Day", 2));
    stamp.addChild(intNode("Hour", 3));
    stamp.addChild(intNode("Minute", 4));
    stamp.addChild(intNode("Second", 5));
    stamp.addChild(intNode("Millisecond", 6));
    h.addChild(std::move(stamp));
    h.addChild(textNode("Creator", "Quennix test fixture"));
    return h;
}

// Up is axis 1 (Y), front is axis 2 (Z) and the remaining coordinate axis is 0 (X). The three must
// stay distinct to span space. The same scale goes into both unit properties.
Node globalSettings(double unitScale)
{
    Node g("GlobalSettings");
    g.addChild(intNode("Version", 1000));
    Node props("Properties70");
    props.addChild(intProperty("UpAxis", 1, "int"));
    props.addChild(intProperty("UpAxisSign", 1, "int"));
    props.addChild(intProperty("FrontAxis", 2, "int"));
    props.addChild(intProperty("FrontAxisSign", 1, "int"));
    props.addChild(intProperty("CoordAxis", 0, "int"));
    props.addChild(intProperty("CoordAxisSign", 1, "int"));
    props.addChild(doubleProperty("UnitScaleFactor", unitScale));
    props.addChild(doubleProperty("OriginalUnitScaleFactor", unitScale));
    g.addChild(std::move(props));
    return g;
}

Node definitions(int models, int geometries)
{
    Node d("Definitions");
    d.addChild(intNode("Version", 100));
    // The extra 1 is the GlobalSettings entry. Four models and one geometry give 6, which is the
    // sum of the three per-type counts below.
    d.addChild(intNode("Count", 1 + models + geometries));
    Node gs("ObjectType", {Property::string("GlobalSettings")});
    gs.addChild(intNode("Count", 1));
    d.addChild(std::move(gs));
    Node model("ObjectType", {Property::string("Model")});
    model.addChild(intNode("Count", models));
    // The template holds defaults for models that leave these properties out, so a model without
    // its own "Lcl Scaling" still has a scale of 1, 1, 1 to fall back on.
    Node tmpl("PropertyTemplate", {Property::string("FbxNode")});
    Node props("Properties70");
    props.addChild(intProperty("RotationOrder", 0));
    props.addChild(intProperty("RotationActive", 0, "bool"));
    props.addChild(intProperty("InheritType", 1));
    props.addChild(vectorProperty("Lcl Scaling", 1, 1, 1, "Lcl Scaling"));
    tmpl.addChild(std::move(props));
    model.addChild(std::move(tmpl));
    d.addChild(std::move(model));
    Node geo("ObjectType", {Property::string("Geometry")});
    geo.addChild(intNode("Count", geometries));
    d.addChild(std::move(geo));
    return d;
}

// The index must equal the number stored as the first property of the layer element it refers to,
// because that pair of type and number is the only link between them.
Node layerEntry(const std::string& type, int index)
{
    Node e("LayerElement");
    e.addChild(textNode("Type", type));
    e.addChild(intNode("TypedIndex", index));
    return e;
}

} // namespace

Node vectorProperty(const std::string& name, double x, double y, double z, const std::string& type)
{
    // True only when the type starts with "Lcl ". "Lcl Rotation" therefore gets an empty third
    // string and the flag "A", while other types get "Vector" and an empty flag.
    const bool local = type.rfind("Lcl ", 0) == 0;
    return Node("P", {Property::string(name), Property::string(type), Property::string(local ? "" : "Vector"),
                         Property::string(local ? "A" : ""), Property::float64(x), Property::float64(y),
                         Property::float64(z)});
}

Node intProperty(const std::string& name, int value, const std::string& type)
{
    return Node("P", {Property::string(name), Property::string(type), Property::string(""), Property::string(""),
                         Property::int32(value)});
}

Node doubleProperty(const std::string& name, double value)
{
    return Node("P", {Property::string(name), Property::string("double"), Property::string("Number"),
                         Property::string(""), Property::float64(value)});
}

Builder::Builder(std::uint32_t version) : version_(version) {}

std::int64_t Builder::addMesh(const MeshRecipe& mesh)
{
    // Meshes and models draw from one counter, so an id is unique across both and a connection can
    // name either kind without saying which.
    const std::int64_t id = nextId_++;
    Node g("Geometry", {Property::int64(id), Property::string(objectName(mesh.name, "Geometry")), Property::string("Mesh")});
    g.addChild(Node("Vertices", {Property::doubleArray(mesh.points)}));
    std::vector<std::int32_t> pvi;
    // The last corner of each polygon is stored as its bitwise complement to mark the end, so {0,
    // 1, 2, 3} becomes 0, 1, 2, -4. Plain negation would not do, since a closing index 0 would
    // stay 0, whereas ~0 is -1. An empty polygon adds nothing.
    for (const auto& poly : mesh.polygons)
        for (std::size_t k = 0; k < poly.size(); ++k)
            pvi.push_back(k + 1 == poly.size() ? ~poly[k] : poly[k]);
    g.addChild(Node("PolygonVertexIndex", {Property::int32Array(pvi)}));
    g.addChild(intNode("GeometryVersion", 124));
    // Normals are written without an index, so the recipe must supply one x, y, z triple per
    // polygon corner, in corner order, rather than one per point.
    if (!mesh.normals.empty()) {
        Node n("LayerElementNormal", {Property::int32(0)});
        n.addChild(intNode("Version", 102));
        n.addChild(textNode("Name", ""));
        n.addChild(textNode("MappingInformationType", "ByPolygonVertex"));
        n.addChild(textNode("ReferenceInformationType", "Direct"));
        n.addChild(Node("Normals", {Property::doubleArray(mesh.normals)}));
        g.addChild(std::move(n));
    }
    for (std::size_t i = 0; i < mesh.uvs.size(); ++i) {
        const UVSet& set = mesh.uvs[i];
        Node uv("LayerElementUV", {Property::int32(static_cast<int>(i))});
        uv.addChild(intNode("Version", 101));
        uv.addChild(textNode("Name", set.name));
        uv.addChild(textNode("MappingInformationType", set.mapping));
        uv.addChild(textNode("ReferenceInformationType", set.reference));
        uv.addChild(Node("UV", {Property::doubleArray(set.uv)}));
        // Sets that use "Direct" leave the index empty and get no UVIndex record. Their
        // coordinates are then read in corner order.
        if (!set.index.empty())
            uv.addChild(Node("UVIndex", {Property::int32Array(set.index)}));
        g.addChild(std::move(uv));
    }
    // One layer per UV set, but at least one if there are normals. Two UV sets without normals
    // give 2 layers, normals alone give 1, and a mesh with neither gets none. Normals are listed
    // only in layer 0.
    const std::size_t layers = std::max<std::size_t>(mesh.uvs.size(), mesh.normals.empty() ? 0 : 1);
    for (std::size_t i = 0; i < layers; ++i) {
        Node layer("Layer", {Property::int32(static_cast<int>(i))});
        layer.addChild(intNode("Version", 100));
        if (i == 0 && !mesh.normals.empty())
            layer.addChild(layerEntry("LayerElementNormal", 0));
        if (i < mesh.uvs.size())
            layer.addChild(layerEntry("LayerElementUV", static_cast<int>(i)));
        g.addChild(std::move(layer));
    }
    objects_.push_back(std::move(g));
    return id;
}

// A geometry id of 0 means no mesh and makes the model a "Null". The parent and the geometry must
// already have ids, so they are added first. Passing the same geometry id to several calls makes
// those models share one mesh.
std::int64_t Builder::addModel(const std::string& name, std::int64_t parent, std::int64_t geometry,
    std::vector<Node> properties)
{
    const std::int64_t id = nextId_++;
    Node m("Model", {Property::int64(id), Property::string(objectName(name, "Model")),
                        Property::string(geometry ? "Mesh" : "Null")});
    m.addChild(intNode("Version", 232));
    Node props("Properties70");
    for (Node& p : properties)
        props.addChild(std::move(p));
    // Marks the empty list the same way as emptyNode does. The check has to come after the loop,
    // once it is known whether any property was added.
    if (props.children.empty())
        props.nullTerminated = true;
    m.addChild(std::move(props));
    m.addChild(Node("Shading", {Property::boolean('Y')}));
    m.addChild(textNode("Culling", "CullingOff"));
    objects_.push_back(std::move(m));
    // Pairs are stored child first. The model is the child of its parent here, and the geometry is
    // the child of the model below.
    connections_.emplace_back(id, parent);
    if (geometry)
        connections_.emplace_back(geometry, id);
    return id;
}

// Copies the collected objects instead of moving them, so the builder stays usable and build can
// be called again after more objects are added.
fbx::Document Builder::build() const
{
    fbx::Document doc;
    doc.version = version_;
    doc.nodes.push_back(header(version_));
    doc.nodes.push_back(globalSettings(unitScale_));
    Node docs("Documents");
    docs.addChild(intNode("Count", 0));
    doc.nodes.push_back(std::move(docs));
    doc.nodes.push_back(emptyNode("References"));
    int models = 0, geometries = 0;
    for (const Node& o : objects_) {
        // The comparison adds 1 or 0. Counting by record name keeps the definitions in step with
        // whatever was added.
        models += o.name == "Model";
        geometries += o.name == "Geometry";
    }
    doc.nodes.push_back(definitions(models, geometries));
    Node objects("Objects");
    objects.children = objects_;
    if (objects.children.empty())
        objects.nullTerminated = true;
    doc.nodes.push_back(std::move(objects));
    Node conns("Connections");
    for (const auto& [child, parent] : connections_)
        conns.addChild(Node("C", {Property::string("OO"), Property::int64(child), Property::int64(parent)}));
    if (conns.children.empty())
        conns.nullTerminated = true;
    doc.nodes.push_back(std::move(conns));
    return doc;
}

namespace {

// Visits the whole tree, because arrays sit at different depths, such as Vertices directly under a
// geometry and UV one level deeper. Properties that are not arrays are left alone.
void encodeArrays(Node& node, int encoding)
{
    for (Property& p : node.properties)
        if (p.isArray())
            p.setEncoding({encoding, nullptr});
    for (Node& c : node.children)
        encodeArrays(c, encoding);
}

} // namespace

void setArrayEncoding(fbx::Document& doc, int encoding)
{
    for (Node& n : doc.nodes)
        encodeArrays(n, encoding);
}

// Takes the document by value, so the caller's copy keeps its version and array encodings. An
// arrays value of 2 selects text output; other values are passed on as the binary array encoding.
// Only the document version is replaced here: the FBXVersion record was fixed when the builder
// ran, so give the builder the same version if the two should agree.
std::vector<std::uint8_t> encode(fbx::Document doc, const Encoding& encoding)
{
    doc.version = encoding.version;
    if (encoding.arrays == 2)
        return fbx::writeDocument(doc, fbx::FileFormat::Ascii);
    setArrayEncoding(doc, encoding.arrays);
    return fbx::writeDocument(doc, fbx::FileFormat::Binary);
}

fbx::Document nestedRecords(int depth)
{
    Node n("L", {Property::int32(0)});
    // Works from the innermost record outwards and moves the chain into each new parent, so no
    // level is copied. A depth of 0 gives one record and a depth of 3 gives four nested ones.
    for (int i = 0; i < depth; ++i) {
        Node outer("L", {Property::int32(i)});
        outer.children.push_back(std::move(n));
        n = std::move(outer);
    }
    fbx::Document doc;
    doc.nodes.push_back(std::move(n));
    return doc;
}

// A unit square in the plane z = 0 with its normals along +z. It has four corners, hence four
// normals and four UV indices.
MeshRecipe quadPlane(const std::string& name)
{
    MeshRecipe m;
    m.name = name;
    m.points = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    m.polygons = {{0, 1, 2, 3}};
    m.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    m.uvs.push_back({"map1", "ByPolygonVertex", "IndexToDirect", {0, 0, 1, 0, 1, 1, 0, 1}, {0, 1, 2, 3}});
    return m;
}

MeshRecipe mixedPolygons()
{
    MeshRecipe m;
    m.name = "Shape";
    m.points = {0, 0, 0, 2, 0, 0, 3, 1, 0, 1, 2, 0, -1, 1, 0, 0, 0, 1, 2, 0, 1, 1, 1, 2};
    // A pentagon, a quad and a triangle make 5 + 4 + 3 = 12 corners over 8 points. The first UV
    // set holds 8 pairs with 12 indices, and the second holds 12 pairs used directly. Changing a
    // polygon means changing both sets. There are no normals, so no normal layer is written.
    m.polygons = {{0, 1, 2, 3, 4}, {0, 1, 6, 5}, {5, 6, 7}};
    m.uvs.push_back({"main", "ByPolygonVertex", "IndexToDirect",
        {0, 0, 1, 0, 1, 1, 0.5, 1.5, 0, 1, 0.2, 0.2, 0.8, 0.2, 0.5, 0.9}, {0, 1, 2, 3, 4, 0, 1, 6, 5, 5, 6, 7}});
    m.uvs.push_back({"lightmap", "ByPolygonVertex", "Direct",
        {0.1, 0.1, 0.2, 0.1, 0.3, 0.2, 0.2, 0.3, 0.1, 0.2, 0.5, 0.5, 0.6, 0.5, 0.6, 0.6, 0.5, 0.6, 0.7, 0.7, 0.8, 0.7, 0.75, 0.8}, {}});
    return m;
}

// A hierarchy with every transform property: pivots, offsets, pre/post rotation, rotation orders,
// geometric transforms and one mesh used by three nodes.
Builder transformScene(std::uint32_t version, const MeshRecipe& mesh)
{
    Builder b(version);
    // The mesh comes first because its id is handed to the three models that share it. In the same
    // way each parent is added before its child.
    const auto geo = b.addMesh(mesh);
    const auto parent = b.addModel("Parent", 0, 0,
        {vectorProperty("Lcl Translation", 1, 2, 3, "Lcl Translation"), vectorProperty("Lcl Rotation", 10, 20, 30, "Lcl Rotation"),
            vectorProperty("Lcl Scaling", 1, 2, 1, "Lcl Scaling"), vectorProperty("RotationOffset", 0.1, 0.2, 0.3),
            vectorProperty("RotationPivot", 0.5, 0, 0), vectorProperty("ScalingOffset", 0.3, 0, 0),
            vectorProperty("ScalingPivot", 0, 0.5, 0), vectorProperty("PreRotation", 0, 0, 45),
            vectorProperty("PostRotation", 15, 0, 0), intProperty("RotationActive", 1, "bool"), intProperty("RotationOrder", 4)});
    const auto child = b.addModel("Child", parent, geo,
        {vectorProperty("Lcl Translation", 0, 1, 0, "Lcl Translation"), vectorProperty("Lcl Rotation", 0, 90, 0, "Lcl Rotation"),
            vectorProperty("Lcl Scaling", 2, 2, 2, "Lcl Scaling"), vectorProperty("GeometricTranslation", 1, 0, 0),
            vectorProperty("GeometricRotation", 0, 0, 90), vectorProperty("GeometricScaling", 1, 3, 1)});
    b.addModel("Grand", child, geo, {vectorProperty("Lcl Translation", 0, 0, 5, "Lcl Translation")});
    b.addModel("Other", 0, geo,
        {vectorProperty("Lcl Translation", -5, 0, 0, "Lcl Translation"), vectorProperty("Lcl Rotation", 30, 40, 50, "Lcl Rotation"),
            intProperty("RotationActive", 1, "bool"), intProperty("RotationOrder", 2)});
    return b;
}

std::vector<std::uint8_t> encodedTransformScene(const Encoding& encoding)
{
    // The same version goes to the builder and to the encoder, which keeps the header record and
    // the file version equal.
    return encode(transformScene(encoding.version, mixedPolygons()).build(), encoding);
}

// Writes a binary file by hand whose records each hold one compressed array of zeros. Zeros pack
// extremely well, so for large sizes the file stays small while each array expands to arrayBytes.
// The data is compressed once and repeated in every record.
std::vector<std::uint8_t> memoryBomb(int arrays, std::uint32_t arrayBytes)
{
    const std::vector<std::uint8_t> packed = fbx::deflateBytes(std::vector<std::uint8_t>(arrayBytes, 0));
    std::vector<std::uint8_t> out(fbx::kBinaryMagic, fbx::kBinaryMagic + fbx::kBinaryMagicSize);
    // The address is taken after the resize, since growing the vector may move its storage. Bytes
    // are copied in host order, which matches the format on little-endian machines.
    const auto put32 = [&out](std::uint32_t v) {
        const auto at = out.size();
        out.resize(at + 4);
        std::memcpy(out.data() + at, &v, 4);
    };
    // At this version record headers use 32-bit fields. From 7500 on they are 64-bit, and the
    // layout below would no longer fit.
    put32(7400);
    for (int i = 0; i < arrays; ++i) {
        const auto start = out.size();
        put32(0); // end offset, patched below
        put32(1);
        // Length of the property data: 1 type byte, 12 bytes for the three 32-bit array fields,
        // then the packed bytes. The record's own header and name are not included.
        put32(static_cast<std::uint32_t>(1 + 12 + packed.size()));
        out.push_back(1);
        out.push_back('A');
        out.push_back('d');
        // The count is in doubles of 8 bytes, so arrayBytes should be a multiple of 8. For
        // example, 1048576 bytes are 131072 values.
        put32(arrayBytes / 8);
        put32(1);
        put32(static_cast<std::uint32_t>(packed.size()));
        out.insert(out.end(), packed.begin(), packed.end());
        // The end offset counts from the start of the file and is known only once the payload is
        // in place. It must fit in 32 bits, which bounds the total size.
        const auto end = static_cast<std::uint32_t>(out.size());
        std::memcpy(out.data() + start, &end, 4);
    }
    // Three 4-byte fields and one name length byte make 13, the size of a record header at this
    // version.
    out.resize(out.size() + 13, 0); // the closing NULL record
    return out;
}

// Returns the rise in peak memory in bytes, or -1 if the measurement fails. The work runs in a
// forked child, so changes it makes to memory are not seen by the caller.
std::int64_t peakMemoryGrowth(const std::function<void()>& work)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        close(fds[0]);
        // A fresh process's peak starts at its resident size at the fork.
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        work();
        getrusage(RUSAGE_SELF, &after);
        // Linux reports the peak in kilobytes, hence the factor 1024.
        const std::int64_t growth = (static_cast<std::int64_t>(after.ru_maxrss) - before.ru_maxrss) * 1024;
        const bool sent = write(fds[1], &growth, sizeof(growth)) == static_cast<ssize_t>(sizeof(growth));
        // Leaves without running exit handlers or flushing stdio buffers inherited from the
        // parent, which would otherwise print pending output twice.
        _exit(sent ? 0 : 1);
    }
    // The parent must drop its own write end. Otherwise the read below would wait forever if the
    // child died without sending anything.
    close(fds[1]);
    std::int64_t growth = -1;
    if (read(fds[0], &growth, sizeof(growth)) != static_cast<ssize_t>(sizeof(growth)))
        growth = -1;
    close(fds[0]);
    int status = 0;
    // Reaps the child and rejects the figure unless it exited normally with status 0, so a crash
    // yields -1.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return growth;
}

} // namespace fixture
