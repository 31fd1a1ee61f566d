#pragma once

// One entry for reading and writing FBX documents in either form.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "FbxDocument.h"
#include "FbxMemoryBudget.h"

namespace fbx {

// Reads binary or ASCII FBX, whichever the bytes are, within the memory budget (by default readBudget of
// the file's size). On failure `error` gives the reason, and the budget says whether it ran out.
bool readDocument(std::span<const std::uint8_t> bytes, Document& doc, std::string& error);
bool readDocument(std::span<const std::uint8_t> bytes, Document& doc, std::string& error, MemoryBudget& budget);

// Writes the document in the given form. False with a reason when ASCII FBX cannot carry it (binary
// always succeeds).
bool writeDocument(const Document& doc, FileFormat format, std::vector<std::uint8_t>& bytes, std::string& error);
// The same for documents known to be writable; empty when they are not.
std::vector<std::uint8_t> writeDocument(const Document& doc, FileFormat format);

// Reads a whole file into memory; false with a reason when it cannot be opened or read.
bool readFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error);

// Writes the bytes next to the path and then moves them over it, so a failed write never leaves a
// half-written file in place of a good one.
bool writeFileBytes(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);

} // namespace fbx
