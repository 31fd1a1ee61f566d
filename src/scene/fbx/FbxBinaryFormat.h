#pragma once

// Reading and writing the binary FBX form (7.x: 32-bit record offsets before 7500, 64-bit from 7500).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "FbxDocument.h"
#include "FbxMemoryBudget.h"

namespace fbx {

// The 23 bytes that open every binary FBX file, before the version.
bool hasBinaryMagic(std::span<const std::uint8_t> bytes);

// Reads a binary FBX file. Every offset, count and length is checked against the bytes that remain, arrays
// inflate to at most their declared size, records nest at most kMaxNesting deep and everything read is
// taken from the memory budget (by default readBudget of the file's size) before it is allocated; on
// failure `error` says what is wrong and where, and `doc` is left empty.
bool readBinary(std::span<const std::uint8_t> bytes, Document& doc, std::string& error);
bool readBinary(std::span<const std::uint8_t> bytes, Document& doc, std::string& error, MemoryBudget& budget);

// Writes the document as binary FBX of its version. Untouched arrays keep their stored bytes; new arrays
// of at least kCompressThreshold bytes are zlib-compressed.
std::vector<std::uint8_t> writeBinary(const Document& doc);

// "Kaydara FBX Binary  \0", 0x1A, 0; the version follows as a 32-bit number.
inline constexpr char kBinaryMagic[] = "Kaydara FBX Binary  \0\x1a\0";
inline constexpr std::size_t kBinaryMagicSize = 23;
inline constexpr std::size_t kBinaryHeaderSize = 27;

inline constexpr int kMaxNesting = 64;
inline constexpr std::size_t kMaxRecordName = 255;
inline constexpr std::size_t kCompressThreshold = 128;
inline constexpr std::uint32_t kMinVersion = 7000;
inline constexpr std::uint32_t kMaxVersion = 7999;

} // namespace fbx
