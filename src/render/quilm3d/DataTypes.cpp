/*
 * Translates the engine's type enums into OpenGL constants, by a switch for vertex components and
 * by a table for texels.
 */
#include "DataTypes.h"

#include <SafeLog.h>

#include <QOpenGLFunctions_3_3_Core>
#include <cstdlib>

namespace quilm3d {

// Filled during static initialisation, so resolveDataType must not be called from static
// initialisers in other source files, which may run earlier. A new enumerator needs an entry here,
// or resolving it aborts.
const std::unordered_map<DataType, std::uint32_t> DataTypeMap{
    {DataType::UnsignedByte, GL_UNSIGNED_BYTE},
    {DataType::Byte, GL_BYTE},
    {DataType::UnsignedShort, GL_UNSIGNED_SHORT},
    {DataType::Short, GL_SHORT},
    {DataType::UnsignedInt, GL_UNSIGNED_INT},
    {DataType::Int, GL_INT},
    {DataType::HalfFloat, GL_HALF_FLOAT},
    {DataType::Float, GL_FLOAT},
    {DataType::UnsignedShort565, GL_UNSIGNED_SHORT_5_6_5},
    {DataType::UnsignedShort4444, GL_UNSIGNED_SHORT_4_4_4_4},
    {DataType::UnsignedShort5551, GL_UNSIGNED_SHORT_5_5_5_1},
    {DataType::UnsignedInt8888, GL_UNSIGNED_INT_8_8_8_8},
    {DataType::UnsignedInt1010102, GL_UNSIGNED_INT_10_10_10_2},
};

std::uint32_t resolveType(Type type)
{
    switch (type) {
    case Type::Float:
        return GL_FLOAT;
    case Type::UnsignedInt:
        return GL_UNSIGNED_INT;
    case Type::Int:
        return GL_INT;
    case Type::UnsignedShort:
        return GL_UNSIGNED_SHORT;
    case Type::Short:
        return GL_SHORT;
    case Type::UnsignedByte:
        return GL_UNSIGNED_BYTE;
    case Type::Byte:
        return GL_BYTE;
    }
    // Reached only by a number cast to Type that has no enumerator. The switch has no default, so
    // compilers can warn when a new enumerator is not handled.
    return 0;
}

std::uint32_t resolveDataType(DataType type)
{
    const auto found = DataTypeMap.find(type);
    if (found == DataTypeMap.end()) {
        // Logged before the abort, with the raw number, since the value may have no name.
        safelog::error("RenderTextureDataType {} not recognized or not supported.", static_cast<int>(type));
        std::abort();
    }
    return found->second;
}

} // namespace quilm3d
