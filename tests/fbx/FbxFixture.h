#pragma once

// Small FBX documents built in code, in the shape real writers give them (header, global settings,
// definitions, objects, connections), for the FBX tests.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "FbxDocument.h"

namespace fixture {

struct UVSet {
    std::string name;
    std::string mapping = "ByPolygonVertex";
    std::string reference = "IndexToDirect";
    std::vector<double> uv;   // u, v pairs
    std::vector<int> index;   // omitted from the file when empty
};

struct MeshRecipe {
    std::string name = "Mesh";
    std::vector<double> points;             // x, y, z
    std::vector<std::vector<int>> polygons; // control-point indices
    std::vector<double> normals;            // x, y, z per corner (by polygon vertex, direct); may be empty
    std::vector<UVSet> uvs;
};

// One "P" record of a Properties70 list.
fbx::Node vectorProperty(const std::string& name, double x, double y, double z, const std::string& type = "Vector3D");
fbx::Node intProperty(const std::string& name, int value, const std::string& type = "enum");
fbx::Node doubleProperty(const std::string& name, double value);

class Builder {
public:
    explicit Builder(std::uint32_t version = 7400);

    void setUnitScale(double centimetresPerUnit) { unitScale_ = centimetresPerUnit; }
    // Adds a mesh record; returns its id.
    std::int64_t addMesh(const MeshRecipe& mesh);
    // Adds a model under `parent` (0 = the scene root) carrying `geometry` (0 = none); returns its id.
    std::int64_t addModel(const std::string& name, std::int64_t parent, std::int64_t geometry,
        std::vector<fbx::Node> properties = {});
    // Appends a record to the Objects list as is (for hand-made oddities).
    void addRawObject(fbx::Node record) { objects_.push_back(std::move(record)); }
    void connect(std::int64_t child, std::int64_t parent) { connections_.emplace_back(child, parent); }

    fbx::Document build() const;

private:
    std::uint32_t version_;
    double unitScale_ = 1.0;
    std::int64_t nextId_ = 1000;
    std::vector<fbx::Node> objects_;
    std::vector<std::pair<std::int64_t, std::int64_t>> connections_;
};

// How a test writes a document: binary of a version with arrays plain (0), compressed (1) or at the
// writer's choice (-1), or ASCII (arrays 2).
struct Encoding {
    std::string name;
    std::uint32_t version;
    int arrays;
};
std::vector<std::uint8_t> encode(fbx::Document doc, const Encoding& encoding);

// Forces every array of the document to be written plain (0) or zlib-compressed (1).
void setArrayEncoding(fbx::Document& doc, int encoding);

// Three polygons (a pentagon, a quad, a triangle) over eight points, with an indexed and a direct UV set.
MeshRecipe mixedPolygons();

// A hierarchy with every transform property: pivots, offsets, pre/post rotation, rotation orders,
// geometric transforms, and the mesh used by three nodes ("Child", its child "Grand", and "Other").
Builder transformScene(std::uint32_t version, const MeshRecipe& mesh);

// Records "L" nested depth + 1 levels deep, for the nesting limit.
fbx::Document nestedRecords(int depth);

// transformScene over mixedPolygons(), written in the given encoding.
std::vector<std::uint8_t> encodedTransformScene(const Encoding& encoding);

// One quad with normals and one UV set.
MeshRecipe quadPlane(const std::string& name);

// A binary FBX of `arrays` records, each one zlib-compressed double array of `arrayBytes` zero bytes: a
// file of about arrays * arrayBytes / 1000 bytes that inflates to arrays * arrayBytes.
std::vector<std::uint8_t> memoryBomb(int arrays, std::uint32_t arrayBytes);

// Runs `work` in a child process and returns how far its peak resident memory grew, in bytes; -1 when the
// child did not end normally.
std::int64_t peakMemoryGrowth(const std::function<void()>& work);

} // namespace fixture
