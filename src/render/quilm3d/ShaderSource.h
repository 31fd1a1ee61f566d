#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>

// GLSL sources are single files with #ifdef VERTEX / FRAGMENT / GEOMETRY sections and #include lines;
// this file holds the text side: the version line, stage tests and include expansion.
namespace quilm3d {

// Takes a name or path and returns the text behind it, empty when there is none. The same expansion
// thus serves shaders from the application's resources and from a folder on disk.
using SourceLoader = std::function<std::string(const std::string&)>;

// The line put in front of every stage; "#version 330 core" until replaced.
void setGlslVersion(const std::string& version);
std::string getGlslVersion();

// The whole file, or nothing when it cannot be opened.
std::optional<std::string> loadSourceFromFile(const std::string& path);

// A stage is present when "#ifdef", blanks and the stage word appear anywhere in the source.
bool sourceContainsVertexShader(const std::string& source);
bool sourceContainsFragmentShader(const std::string& source);
bool sourceContainsGeometryShader(const std::string& source);

// Loads the text at the path and expands its includes. A top-level text that the loader cannot supply
// can only come from a damaged build: it is logged and ends the process.
std::string collectIncludesRecursively(const std::string& path, const SourceLoader& loader);

// Expands the includes of a text. Each name is expanded at most once per visited set, however often
// and deep it is named; an include the loader cannot supply is logged and left out.
std::string collectIncludesRecursively(const std::string& source, std::unordered_set<std::string>& visited,
                                       const SourceLoader& loader);

} // namespace quilm3d
