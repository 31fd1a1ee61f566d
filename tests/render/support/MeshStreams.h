#pragma once

#include <quilm3d/Mesh.h>

#include <cstring>
#include <vector>

// A mesh stream read back as values (empty when the stream is not set).
namespace meshstreams {

template <typename T>
std::vector<T> read(const quilm3d::Mesh& mesh, quilm3d::DataStream stream)
{
    if (!mesh.hasDataBuffer(stream))
        return {};
    const auto& bytes = mesh.getDataBuffer(stream);
    std::vector<T> values(bytes.size() / sizeof(T));
    if (!values.empty())
        std::memcpy(values.data(), bytes.data(), values.size() * sizeof(T));
    return values;
}

} // namespace meshstreams
