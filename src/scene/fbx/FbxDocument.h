#pragma once

// The FBX node tree: the records every FBX 7.x file is made of, binary or ASCII. A document read from a
// file and written back unchanged gives the same tree, so an export can rewrite a few records and leave
// everything else exactly as the file had it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace fbx {

// The type codes of the binary format; the ASCII reader assigns the same codes.
enum class PropertyType : char {
    Int16 = 'Y',
    Bool = 'C',
    Int32 = 'I',
    Float = 'F',
    Double = 'D',
    Int64 = 'L',
    String = 'S',
    Raw = 'R',
    FloatArray = 'f',
    DoubleArray = 'd',
    Int64Array = 'l',
    Int32Array = 'i',
    BoolArray = 'b',
    ByteArray = 'c', // raw bytes, e.g. embedded image data
};

bool isArrayType(PropertyType type);
// Bytes per element of an array type; 0 for other types.
std::size_t arrayElementSize(PropertyType type);

// How a binary array was stored in its file. Kept with the values so that an untouched array is written
// back with the very bytes it was read from (zlib output differs between versions and levels).
struct ArrayEncoding {
    int encoding = -1; // 0 plain, 1 zlib, -1 never stored (the writer chooses)
    // The zlib payload as read; null for a new array and for a plain one (which writes back alike).
    std::shared_ptr<const std::vector<std::uint8_t>> stored;
};

// One property of a record: a scalar, a string or raw bytes, or an array.
class Property {
public:
    using Value = std::variant<std::int64_t, double, std::string, std::vector<std::int32_t>,
        std::vector<std::int64_t>, std::vector<float>, std::vector<double>, std::vector<std::uint8_t>>;

    Property() = default;

    static Property int16(std::int16_t v);
    static Property boolean(std::uint8_t v); // 'C' keeps the byte: some writers store letters in it
    static Property int32(std::int32_t v);
    static Property int64(std::int64_t v);
    static Property float32(float v);
    static Property float64(double v);
    static Property string(std::string v);
    static Property raw(std::string bytes);
    static Property int32Array(std::vector<std::int32_t> v);
    static Property int64Array(std::vector<std::int64_t> v);
    static Property floatArray(std::vector<float> v);
    static Property doubleArray(std::vector<double> v);
    static Property boolArray(std::vector<std::uint8_t> v);
    static Property byteArray(std::vector<std::uint8_t> v);

    PropertyType type() const { return type_; }
    bool isArray() const { return isArrayType(type_); }
    bool isNumber() const;

    // Scalars converted to the asked kind; fallback for strings and arrays.
    std::int64_t toInt(std::int64_t fallback = 0) const;
    double toDouble(double fallback = 0.0) const;
    // String or raw bytes; empty for other types.
    const std::string& text() const;

    // Arrays of any element type, read element by element as double or integer.
    std::size_t arraySize() const;
    double arrayDouble(std::size_t i) const;
    std::int64_t arrayInt(std::size_t i) const;
    // All elements converted, for readers that accept either element type.
    std::vector<double> toDoubles() const;
    std::vector<std::int32_t> toInt32s() const;

    // The typed arrays; valid only for their own type.
    const std::vector<std::int32_t>& int32s() const { return std::get<std::vector<std::int32_t>>(value_); }
    const std::vector<std::int64_t>& int64s() const { return std::get<std::vector<std::int64_t>>(value_); }
    const std::vector<float>& floats() const { return std::get<std::vector<float>>(value_); }
    const std::vector<double>& doubles() const { return std::get<std::vector<double>>(value_); }
    // Bool and byte arrays alike.
    const std::vector<std::uint8_t>& bytes() const { return std::get<std::vector<std::uint8_t>>(value_); }

    // Whether an alternative of Value is one of the arrays (the vectors), for visitors of value().
    template <class T>
    static constexpr bool isArrayValue =
        !std::is_same_v<T, std::int64_t> && !std::is_same_v<T, double> && !std::is_same_v<T, std::string>;

    const Value& value() const { return value_; }
    const ArrayEncoding& encoding() const { return encoding_; }
    void setEncoding(ArrayEncoding e) { encoding_ = std::move(e); }

    // Same type and same value; the stored encoding plays no part.
    bool operator==(const Property& other) const { return type_ == other.type_ && value_ == other.value_; }

private:
    // The value is built in place: no temporary variant to move from.
    template <class T> Property(PropertyType type, T&& value) : type_(type), value_(std::forward<T>(value)) {}

    PropertyType type_ = PropertyType::Int32;
    Value value_ = std::int64_t{0};
    ArrayEncoding encoding_;
};

// One record: a name, its properties and its nested records.
struct Node {
    std::string name;
    std::vector<Property> properties;
    std::vector<Node> children;
    // A record without children that still closed with a NULL record in its binary file (the usual form
    // of a record without properties); kept so the file is written back as it was.
    bool nullTerminated = false;

    Node() = default;
    explicit Node(std::string n) : name(std::move(n)) {}
    Node(std::string n, std::vector<Property> props) : name(std::move(n)), properties(std::move(props)) {}

    // First child of that name, or null.
    const Node* child(std::string_view childName) const;
    Node* child(std::string_view childName);
    std::vector<const Node*> childrenNamed(std::string_view childName) const;

    // Property i if present, else null.
    const Property* property(std::size_t i) const { return i < properties.size() ? &properties[i] : nullptr; }

    Node& addChild(Node child);

    bool operator==(const Node& other) const = default;
};

enum class FileFormat { Binary, Ascii };

// A whole file: its format and version, the top-level records and the binary footer's id.
struct Document {
    FileFormat format = FileFormat::Binary;
    std::uint32_t version = 7400;
    std::vector<Node> nodes;
    // The 16 bytes that open the binary footer; writers vary them, readers ignore them.
    std::vector<std::uint8_t> footerId;

    const Node* node(std::string_view name) const;
    Node* node(std::string_view name);

    // Identical records (the footer and the file format play no part).
    bool sameTree(const Document& other) const { return version == other.version && nodes == other.nodes; }
};

// The separator between an object's name and its class in binary files ("Cube\0\1Model"); ASCII files
// write "Model::Cube" instead. Documents always hold the binary form.
inline constexpr std::string_view kNameClassSeparator{"\0\1", 2};

// The name part of an object's "name\0\1class" (all of it when there is no class part).
std::string_view objectNameOf(std::string_view nameAndClass);

} // namespace fbx
