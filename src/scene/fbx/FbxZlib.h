#pragma once

// zlib streams of binary FBX arrays.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace fbx {

// Inflates a zlib stream into exactly `expectedSize` bytes. Fails (with a reason) when the stream is
// damaged, ends early or holds more than that, so a hostile size can never grow the output.
bool inflateExactly(std::span<const std::uint8_t> compressed, std::size_t expectedSize,
    std::vector<std::uint8_t>& out, std::string& error);
// The same into a buffer of exactly the expected size.
bool inflateExactly(std::span<const std::uint8_t> compressed, std::span<std::uint8_t> out, std::string& error);

// Deflates bytes into a zlib stream (default level).
std::vector<std::uint8_t> deflateBytes(std::span<const std::uint8_t> bytes);

// The largest output a zlib stream of that many bytes can inflate to (deflate tops out near 1032:1).
std::uint64_t maxInflatedSize(std::uint64_t compressedSize);

} // namespace fbx
