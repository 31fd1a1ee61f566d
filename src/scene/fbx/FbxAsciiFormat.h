#pragma once

// Reading and writing the ASCII FBX form (7.x).

#include <span>
#include <string>

#include "FbxDocument.h"
#include "FbxMemoryBudget.h"

namespace fbx {

// True when the bytes look like ASCII FBX: text whose first record or comment starts the file.
bool looksLikeAscii(std::span<const std::uint8_t> bytes);

// Reads an ASCII FBX file. Values get the type codes a binary file of the same content would have (object
// ids 64-bit, geometry arrays double, index arrays 32-bit, ...), and object names "Class::Name" become
// "Name\0\1Class", so both forms give the same document. Nesting is limited to kMaxNesting levels, and
// records and values are taken from the memory budget (by default readBudget of the file's size).
bool readAscii(std::span<const std::uint8_t> bytes, Document& doc, std::string& error);
bool readAscii(std::span<const std::uint8_t> bytes, Document& doc, std::string& error, MemoryBudget& budget);

// Writes the document as ASCII FBX; binary "Name\0\1Class" strings become "Class::Name" wherever they
// occur. False with a reason when a record name or string is not text (a control byte other than white
// space, or a name that would not read back as one key), which ASCII FBX cannot carry.
bool writeAscii(const Document& doc, std::string& text, std::string& error);

// Gives the values of a freshly parsed ASCII tree the types of the binary form (see readAscii).
void assignBinaryTypes(Document& doc);

} // namespace fbx
