/*
 * Prepares GLSL text before it is compiled. Include expansion reads the source line by line,
 * replaces include lines with the text the loader returns and recurses into that text, with one
 * set of visited names shared by the whole expansion. The stage tests only search the text and do
 * not run a preprocessor.
 */
#include "ShaderSource.h"

#include <SafeLog.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace quilm3d {

namespace {

std::string& glslVersion()
{
    static std::string version = "#version 330 core";
    return version;
}

// True when "#ifdef", at least one white-space character and `name` follow each other somewhere in the
// source. A plain scan: std::regex draws false GCC 12 warnings and costs a compile per call.
bool containsSection(const std::string& source, const std::string& name)
{
    const std::string directive = "#ifdef";
    for (auto at = source.find(directive); at != std::string::npos; at = source.find(directive, at + 1)) {
        auto word = at + directive.size();
        while (word < source.size() && std::isspace(static_cast<unsigned char>(source[word])))
            ++word;
        // The first test demands a gap after the directive. At the end of the source compare sees
        // an empty rest and simply does not match.
        if (word > at + directive.size() && source.compare(word, name.size(), name) == 0)
            return true;
    }
    return false;
}

// The text between the first and the last double quote; empty when there is no such pair.
std::string includeName(const std::string& line)
{
    const auto first = line.find('"');
    const auto last = line.rfind('"');
    // A lone quote is found from both ends at the same place. For #include "common.glsl" the
    // quotes sit at 9 and 21, which leaves 11 characters.
    if (first == std::string::npos || last == first)
        return {};
    return line.substr(first + 1, last - first - 1);
}

} // namespace

void setGlslVersion(const std::string& version)
{
    glslVersion() = version;
}

std::string getGlslVersion()
{
    return glslVersion();
}

std::optional<std::string> loadSourceFromFile(const std::string& path)
{
    // Binary mode keeps the line endings as they are in the file.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool sourceContainsVertexShader(const std::string& source)
{
    return containsSection(source, "VERTEX");
}

bool sourceContainsFragmentShader(const std::string& source)
{
    return containsSection(source, "FRAGMENT");
}

bool sourceContainsGeometryShader(const std::string& source)
{
    return containsSection(source, "GEOMETRY");
}

std::string collectIncludesRecursively(const std::string& path, const SourceLoader& loader)
{
    const std::string text = loader(path);
    if (text.empty()) {
        safelog::error("Failed to load {}", path);
        std::abort();
    }
    // The starting path counts as visited, so a file that includes itself under that path is not
    // expanded again.
    std::unordered_set<std::string> visited{path};
    return collectIncludesRecursively(text, visited, loader);
}

std::string collectIncludesRecursively(const std::string& source, std::unordered_set<std::string>& visited,
                                       const SourceLoader& loader)
{
    std::istringstream lines(source);
    std::string out;
    std::string line;
    while (std::getline(lines, line)) {
        // Other lines pass through, each closed with a newline even if the last one had none.
        if (line.find("#include") == std::string::npos) {
            out += line;
            out += '\n';
            continue;
        }
        const std::string name = includeName(line);
        if (name.empty() || visited.contains(name))
            continue;
        const std::string included = loader(name);
        if (included.empty()) {
            safelog::error("Cannot open include {}", name);
            continue;
        }
        // Must come before the recursion: if a includes b and b includes a, the second mention is
        // skipped instead of recursing forever. A name that failed to load is not recorded, so a
        // later mention tries again.
        visited.insert(name);
        // The marker is a GLSL comment, so it shows where the text came from without affecting
        // compilation.
        out += "/* ----- resolving include ";
        out += name;
        out += " ------- */\n";
        out += collectIncludesRecursively(included, visited, loader);
        out += '\n';
    }
    return out;
}

} // namespace quilm3d
