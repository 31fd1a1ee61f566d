/*
 * Implements a tree of named records, each holding typed properties and nested records, that
 * readers build and writers walk. Properties are made through the static factories, which pair a
 * type code with the matching variant alternative; the typed getters rely on that pairing. Scalars
 * are held at full width and arrays in their own element type, so the converting readers adapt
 * values on request and answer with a fallback, zero or nothing instead of failing. Lookups by
 * name hand out pointers into the tree's own vectors, which stay valid only while those vectors
 * are not resized.
 */
#include "FbxDocument.h"

namespace fbx {

namespace {

// The double as an integer; fallback where the conversion would be undefined (out of range, NaN).
std::int64_t doubleToInt(double d, std::int64_t fallback)
{
    // NaN fails both comparisons, so it needs no test of its own. The bounds lie just inside the
    // 64-bit limits (about 9.223e18), and the cast drops the fraction: -2.7 gives -2.
    return d > -9.2e18 && d < 9.2e18 ? static_cast<std::int64_t>(d) : fallback;
}

// The first of the records with that name, or null.
template <class Nodes> auto firstNamed(Nodes& nodes, std::string_view name) -> decltype(&*nodes.begin())
{
    // Taken by reference, since the address returned must be that of the stored record. The
    // pointer is const or not as the container is.
    for (auto& n : nodes)
        if (n.name == name)
            return &n;
    return nullptr;
}

} // namespace

bool isArrayType(PropertyType type)
{
    switch (type) {
    case PropertyType::FloatArray:
    case PropertyType::DoubleArray:
    case PropertyType::Int64Array:
    case PropertyType::Int32Array:
    case PropertyType::BoolArray:
    case PropertyType::ByteArray:
        return true;
    // Scalars, strings and raw bytes land here, and so does a code that no enumerator names.
    default:
        return false;
    }
}

std::size_t arrayElementSize(PropertyType type)
{
    switch (type) {
    case PropertyType::FloatArray:
    case PropertyType::Int32Array:
        return 4;
    case PropertyType::DoubleArray:
    case PropertyType::Int64Array:
        return 8;
    case PropertyType::BoolArray:
    case PropertyType::ByteArray:
        return 1;
    default:
        return 0;
    }
}

// Integers widen to 64 bits and floats to double, so the variant needs one alternative for each
// kind. The type code alone remembers the original width.
Property Property::int16(std::int16_t v) { return {PropertyType::Int16, std::int64_t{v}}; }
Property Property::boolean(std::uint8_t v) { return {PropertyType::Bool, std::int64_t{v}}; }
Property Property::int32(std::int32_t v) { return {PropertyType::Int32, std::int64_t{v}}; }
Property Property::int64(std::int64_t v) { return {PropertyType::Int64, v}; }
// Each float is exact as a double, so narrowing it again gives the same value.
Property Property::float32(float v) { return {PropertyType::Float, double{v}}; }
Property Property::float64(double v) { return {PropertyType::Double, v}; }
Property Property::string(std::string v) { return {PropertyType::String, std::move(v)}; }
Property Property::raw(std::string bytes) { return {PropertyType::Raw, std::move(bytes)}; }
Property Property::int32Array(std::vector<std::int32_t> v) { return {PropertyType::Int32Array, std::move(v)}; }
Property Property::int64Array(std::vector<std::int64_t> v) { return {PropertyType::Int64Array, std::move(v)}; }
Property Property::floatArray(std::vector<float> v) { return {PropertyType::FloatArray, std::move(v)}; }
Property Property::doubleArray(std::vector<double> v) { return {PropertyType::DoubleArray, std::move(v)}; }
// Bool and byte arrays share one alternative, as strings and raw bytes do; only the type code
// tells them apart, which is why equality compares it too.
Property Property::boolArray(std::vector<std::uint8_t> v) { return {PropertyType::BoolArray, std::move(v)}; }
Property Property::byteArray(std::vector<std::uint8_t> v) { return {PropertyType::ByteArray, std::move(v)}; }

bool Property::isNumber() const
{
    return std::holds_alternative<std::int64_t>(value_) || std::holds_alternative<double>(value_);
}

std::int64_t Property::toInt(std::int64_t fallback) const
{
    if (const auto* i = std::get_if<std::int64_t>(&value_))
        return *i;
    // Integers were returned above without passing through double, so large ids keep all their
    // digits.
    if (const auto* d = std::get_if<double>(&value_))
        return doubleToInt(*d, fallback);
    return fallback;
}

double Property::toDouble(double fallback) const
{
    if (const auto* d = std::get_if<double>(&value_))
        return *d;
    if (const auto* i = std::get_if<std::int64_t>(&value_))
        return static_cast<double>(*i);
    return fallback;
}

const std::string& Property::text() const
{
    // Gives the returned reference something to refer to when the property holds no text; it
    // outlives every caller.
    static const std::string empty;
    if (const auto* s = std::get_if<std::string>(&value_))
        return *s;
    return empty;
}

std::size_t Property::arraySize() const
{
    return std::visit(
        [](const auto& v) -> std::size_t {
            using T = std::decay_t<decltype(v)>;
            // A string has a size() as well, so the test is on the alternative's kind: a string
            // property counts 0 elements, whatever its length.
            if constexpr (!isArrayValue<T>)
                return 0;
            else
                return v.size();
        },
        value_);
}

// An index past the end reads as 0.0, as does a property that is no array, so callers who must
// tell these from a stored zero check arraySize() first.
double Property::arrayDouble(std::size_t i) const
{
    return std::visit(
        [i](const auto& v) -> double {
            using T = std::decay_t<decltype(v)>;
            if constexpr (!isArrayValue<T>)
                return 0.0;
            else
                return i < v.size() ? static_cast<double>(v[i]) : 0.0;
        },
        value_);
}

std::int64_t Property::arrayInt(std::size_t i) const
{
    return std::visit(
        [i](const auto& v) -> std::int64_t {
            using T = std::decay_t<decltype(v)>;
            if constexpr (!isArrayValue<T>) {
                return 0;
            } else if constexpr (std::is_floating_point_v<typename T::value_type>) {
                // Fractions are cut off, so 3.9 reads as 3; NaN and values out of range read as 0.
                return i < v.size() ? doubleToInt(v[i], 0) : 0;
            } else {
                return i < v.size() ? static_cast<std::int64_t>(v[i]) : 0;
            }
        },
        value_);
}

std::vector<double> Property::toDoubles() const
{
    // Copies the vector whole when no conversion is needed. The getter cannot throw here, because
    // the factories give this type code no other alternative.
    if (type_ == PropertyType::DoubleArray)
        return doubles();
    // Not an array means size 0, so the result is simply empty.
    std::vector<double> out(arraySize());
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = arrayDouble(i);
    return out;
}

std::vector<std::int32_t> Property::toInt32s() const
{
    if (type_ == PropertyType::Int32Array)
        return int32s();
    std::vector<std::int32_t> out(arraySize());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::int64_t v = arrayInt(i);
        // A value that does not fit becomes 0 instead of wrapping: 3000000000 would turn into
        // -1294967296. The element keeps its place, so later indices still line up.
        out[i] = (v < INT32_MIN || v > INT32_MAX) ? 0 : static_cast<std::int32_t>(v);
    }
    return out;
}

// Looks at direct children only, never deeper.
const Node* Node::child(std::string_view childName) const { return firstNamed(children, childName); }

Node* Node::child(std::string_view childName) { return firstNamed(children, childName); }

// The pointers follow the order of the children and refer to them in place; adding a child may
// move them all.
std::vector<const Node*> Node::childrenNamed(std::string_view childName) const
{
    std::vector<const Node*> out;
    for (const Node& c : children)
        if (c.name == childName)
            out.push_back(&c);
    return out;
}

Node& Node::addChild(Node c)
{
    children.push_back(std::move(c));
    // The reference holds until the next child is added, which may reallocate the vector.
    return children.back();
}

const Node* Document::node(std::string_view name) const { return firstNamed(nodes, name); }

Node* Document::node(std::string_view name) { return firstNamed(nodes, name); }

std::string_view objectNameOf(std::string_view nameAndClass)
{
    // For "Cube\0\1Model" the separator is found at 4 and the first four characters, "Cube", are
    // returned. The result is a view into the argument's characters, so those must outlive it.
    const auto sep = nameAndClass.find(kNameClassSeparator);
    return sep == std::string_view::npos ? nameAndClass : nameAndClass.substr(0, sep);
}

} // namespace fbx
