// ASCII FBX carries no type codes: a number is just digits. Readers of binary files (and an export of an
// ASCII-read scene as binary) need the codes the format's writers use, so they are given here from the
// record names and positions where the format fixes them.

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "FbxAsciiFormat.h"
#include "FbxBase64.h"

namespace fbx {

namespace {

constexpr std::array kInt32Arrays{"PolygonVertexIndex", "Edges", "UVIndex", "NormalsIndex", "NormalsWIndex",
    "BinormalsIndex", "TangentsIndex", "ColorIndex", "Materials", "Smoothing", "Indexes", "KeyAttrFlags",
    "KeyAttrRefCount", "TextureId", "PolygonGroup"};
constexpr std::array kDoubleArrays{"Vertices", "Normals", "NormalsW", "Binormals", "BinormalsW", "Tangents",
    "TangentsW", "UV", "Colors", "Weights", "Matrix", "Transform", "TransformLink", "TransformAssociateModel",
    "EdgeCrease", "VertexCrease", "Points", "KnotVector", "KnotVectorU", "KnotVectorV", "FullWeights"};
constexpr std::array kFloatArrays{"KeyValueFloat", "KeyAttrDataFloat"};
constexpr std::array kInt64Arrays{"KeyTime"};
constexpr std::array kByteArrays{"ImageData"};
constexpr std::array kIntegerPropertyTypes{"int", "Int", "Integer", "enum", "Enum", "bool", "Bool",
    "Visibility Inheritance"};
constexpr std::array kInt64PropertyTypes{"KTime", "ULongLong", "LongLong"};
constexpr std::array kRawRecords{"Content", "FileId"};

// Strings that hold an object's name in the binary "Name\0\1Class" form outside the Objects records:
// record, its enclosing record, property index.
struct NamePlace {
    std::string_view record, parent;
    std::size_t index;
};
constexpr std::array kObjectNamePlaces{NamePlace{"SceneInfo", "FBXHeaderExtension", 0},
    NamePlace{"TextureName", "Texture", 0}, NamePlace{"Media", "Texture", 0}};

bool holdsObjectName(std::string_view record, std::string_view parent, std::size_t index)
{
    return std::any_of(kObjectNamePlaces.begin(), kObjectNamePlaces.end(),
        [&](const NamePlace& p) { return p.record == record && p.parent == parent && p.index == index; });
}

template <std::size_t N> bool contains(const std::array<const char*, N>& list, std::string_view name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

bool fitsInt32(std::int64_t v)
{
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

Property asInt32OrInt64(const Property& p)
{
    const std::int64_t v = p.toInt();
    return fitsInt32(v) ? Property::int32(static_cast<std::int32_t>(v)) : Property::int64(v);
}

bool fitsByte(std::int64_t v) { return v >= 0 && v <= 255; }

Property typedArray(const Property& p, std::string_view name)
{
    if (contains(kByteArrays, name)) {
        std::vector<std::uint8_t> bytes(p.arraySize());
        bool allBytes = true;
        for (std::size_t i = 0; i < bytes.size() && allBytes; ++i) {
            const std::int64_t v = p.arrayInt(i);
            allBytes = fitsByte(v) && p.arrayDouble(i) == static_cast<double>(v);
            bytes[i] = static_cast<std::uint8_t>(v);
        }
        if (allBytes)
            return Property::byteArray(std::move(bytes));
    }
    if (contains(kDoubleArrays, name))
        return Property::doubleArray(p.toDoubles());
    if (contains(kFloatArrays, name)) {
        std::vector<float> v(p.arraySize());
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = static_cast<float>(p.arrayDouble(i));
        return Property::floatArray(std::move(v));
    }
    if (p.type() == PropertyType::DoubleArray && !contains(kInt32Arrays, name) && !contains(kInt64Arrays, name))
        return p;
    std::vector<std::int64_t> values(p.arraySize());
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = p.arrayInt(i);
    const bool all32 = std::all_of(values.begin(), values.end(), fitsInt32);
    if (contains(kInt64Arrays, name) || !all32)
        return Property::int64Array(std::move(values));
    std::vector<std::int32_t> narrow(values.size());
    std::transform(values.begin(), values.end(), narrow.begin(), [](std::int64_t v) { return static_cast<std::int32_t>(v); });
    return Property::int32Array(std::move(narrow));
}

// "Model::Cube" becomes "Cube\0\1Model", the form of binary files.
Property binaryObjectName(const Property& p)
{
    const std::string& s = p.text();
    const auto sep = s.find("::");
    if (sep == std::string::npos)
        return p;
    return Property::string(s.substr(sep + 2) + std::string(kNameClassSeparator) + s.substr(0, sep));
}

// Values of a "P" record from the fifth on, typed by the record's type name (its second value).
Property typedPropertyValue(const Property& p, std::string_view typeName)
{
    if (p.type() != PropertyType::Int64 && p.type() != PropertyType::Double)
        return p;
    if (contains(kInt64PropertyTypes, typeName))
        return Property::int64(p.toInt());
    if (contains(kIntegerPropertyTypes, typeName))
        return asInt32OrInt64(p);
    return Property::float64(p.toDouble());
}

enum class Place { Plain, ObjectRecord, Connection, PropertyEntry };

void typeProperty(Property& p, std::size_t index, const Node& node, std::string_view parent, Place place)
{
    if (p.isArray()) {
        p = typedArray(p, node.name);
        return;
    }
    switch (place) {
    case Place::ObjectRecord:
        if (index == 1 && p.type() == PropertyType::String) {
            p = binaryObjectName(p);
            return;
        }
        if (index == 0 && p.type() == PropertyType::Int64)
            return; // object ids are 64-bit, whatever their size
        break;
    case Place::Connection:
        if ((index == 1 || index == 2) && p.type() == PropertyType::Int64)
            return;
        break;
    case Place::PropertyEntry:
        if (index >= 4) {
            const Property* typeName = node.property(1);
            p = typedPropertyValue(p, typeName ? std::string_view(typeName->text()) : std::string_view());
            return;
        }
        break;
    case Place::Plain:
        if (p.type() == PropertyType::String && holdsObjectName(node.name, parent, index)) {
            p = binaryObjectName(p);
            return;
        }
        break;
    }
    if (p.type() == PropertyType::Int64)
        p = asInt32OrInt64(p);
}

// Raw bytes are base64 text in ASCII files, often split over several strings: they become one raw
// property, as binary files hold them. Text that is not base64 stays as it is.
void joinRawPieces(Node& node)
{
    if (node.properties.empty() ||
        !std::all_of(node.properties.begin(), node.properties.end(),
            [](const Property& p) { return p.type() == PropertyType::String; }))
        return;
    std::string text;
    for (const Property& p : node.properties)
        text += p.text();
    std::optional<std::string> bytes = base64Decode(text);
    if (!bytes) {
        // Pieces padded one by one ("...=" in the middle of the joined text).
        bytes.emplace();
        for (const Property& p : node.properties) {
            const auto piece = base64Decode(p.text());
            if (!piece)
                return;
            *bytes += *piece;
        }
    }
    node.properties.assign(1, Property::raw(std::move(*bytes)));
}

void typeNode(Node& node, std::string_view parent, Place place, bool topLevel)
{
    if (contains(kRawRecords, node.name))
        joinRawPieces(node);
    for (std::size_t i = 0; i < node.properties.size(); ++i)
        typeProperty(node.properties[i], i, node, parent, place);
    // Binary writers close a record without properties with a NULL record even when it has no children.
    if (node.properties.empty() && node.children.empty())
        node.nullTerminated = true;
    for (Node& child : node.children) {
        Place childPlace = Place::Plain;
        if (node.name == "Connections" && child.name == "C")
            childPlace = Place::Connection;
        else if ((node.name == "Properties70" || node.name == "Properties60") && child.name == "P")
            childPlace = Place::PropertyEntry;
        else if (topLevel && node.name == "Objects")
            childPlace = Place::ObjectRecord;
        typeNode(child, node.name, childPlace, false);
    }
}

} // namespace

void assignBinaryTypes(Document& doc)
{
    for (Node& top : doc.nodes)
        typeNode(top, {}, Place::Plain, true);
}

} // namespace fbx
