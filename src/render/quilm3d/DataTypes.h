#pragma once

#include <cstdint>
#include <unordered_map>

// Vertex streams and the component and texel types of the engine, with their OpenGL constants.
namespace quilm3d {

// The stream number is also the vertex attribute location in every shader.
enum class DataStream : std::uint32_t {
    Position = 0, // vertexPosition, 3 floats
    Normal = 1,   // vertexNormal, 3 floats
    Texcoord0 = 2, // vertexTexcoord0, 2 floats
    Color = 3,    // vertexColor, 4 floats
};

// Component type of a vertex stream.
enum class Type : std::int32_t {
    Float = 0,
    UnsignedInt = 1,
    Int = 2,
    UnsignedShort = 3,
    Short = 4,
    UnsignedByte = 5,
    Byte = 6,
};

// Texel data type of texture uploads; the gaps have no OpenGL counterpart here.
enum class DataType : std::int32_t {
    UnsignedByte = 0,
    Byte = 1,
    UnsignedShort = 2,
    Short = 3,
    UnsignedInt = 4,
    Int = 5,
    HalfFloat = 6,
    Float = 7,
    UnsignedShort565 = 10,
    UnsignedShort4444 = 12,
    UnsignedShort5551 = 14,
    UnsignedInt8888 = 16,
    UnsignedInt1010102 = 18,
};

extern const std::unordered_map<DataType, std::uint32_t> DataTypeMap;

// The OpenGL type of a component type; 0 for a value without an entry.
std::uint32_t resolveType(Type type);
// The OpenGL type of a texel data type. A value without an entry comes only from broken code: it is
// logged and ends the process.
std::uint32_t resolveDataType(DataType type);

} // namespace quilm3d
