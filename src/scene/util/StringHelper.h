#pragma once

#include <string>

// Name helpers for unique UV set names, the next free file name and file extensions. Byte strings,
// ASCII rules: only '0'..'9' are digits, only " \t\n\v\f\r" is whitespace and only 'A'..'Z' change case.
namespace StringHelper {

std::string toLowerAscii(std::string text);

void trimWhitespace(std::string& text);
bool hasNumberSuffix(const std::string& text);
// "map_0" -> "map_1", "uv007" -> "uv8"; a run too long for 64 bits (or none) gets a "0" appended.
void incrementNumberSuffix(std::string& text);
// Increments the last digit run, keeping its width: "scan_v007_final" -> "scan_v008_final". A name
// without digits gets "_1" appended, so the result always differs from the name; runs of any
// length are incremented, never parsed into a fixed-size integer.
std::string incrementFileName(const std::string& name);

} // namespace StringHelper
