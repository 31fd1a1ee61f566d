#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Clock, file-name and folder helpers of the engine.
namespace quilm3d {

// System clock since the Unix epoch.
std::int64_t getSystemTimeUsec();
std::int64_t getSystemTimeMsec();

// What follows the last '/' or '\', or the whole string without one.
std::string getFilenameWithExtension(std::string path);
// Everything up to and including the last '/' or '\', or the whole string without one.
std::string getPath(std::string path);

// Every entry of the folder as folder path plus name, in the file system's order. An error is written
// to standard error and ends the listing with what was collected.
std::vector<std::string> getEntriesInFolder(const std::string& folder);

// Writes the bytes to a new or truncated file; a file that cannot be opened is silently skipped.
void dumpToFile(std::string path, std::uint8_t* data, unsigned long size);

} // namespace quilm3d
