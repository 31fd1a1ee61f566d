/*
 * Checks the text handling that precedes shader compilation, without any GL context. It covers
 * finding out which stages a source contains, expanding quoted includes through a loader function,
 * and reading a source file from disk. The include tests run on an in-memory file set that counts
 * requests, so they can tell a file skipped as visited from one that was asked for again.
 */
#include <quilm3d/ShaderSource.h>

#include "support/LogCapture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

namespace {

using namespace quilm3d;

struct SectionCase {
    const char* source;
    bool vertex, fragment, geometry;
};

TEST(ShaderSections, StageWordsAfterAnyBlanksCount)
{
    // Detection is a plain text search and not a preprocessor: a section inside a comment counts,
    // and so does a longer word that starts with a stage name. At least one blank must follow
    // #ifdef, and neither #ifndef nor #if is accepted.
    const SectionCase cases[] = {
        {"#ifdef VERTEX\n#endif\n#ifdef FRAGMENT\n#endif\n", true, true, false},
        {"#ifdef \t  GEOMETRY\n", false, false, true},
        {"#ifdef FRAGMENT_X\n", false, true, false}, // no end anchor
        {"#ifdefVERTEX\n#ifndef FRAGMENT\n#if GEOMETRY\n", false, false, false},
        {"void main() {} // #ifdef VERTEX", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(sourceContainsVertexShader(c.source), c.vertex);
        EXPECT_EQ(sourceContainsFragmentShader(c.source), c.fragment);
        EXPECT_EQ(sourceContainsGeometryShader(c.source), c.geometry);
    }
}

// A loader over a fixed set of files that counts how often each name is asked for.
struct FileSet {
    std::map<std::string, std::string> files;
    std::map<std::string, int> asked;

    // The returned function refers to this object, so the set must outlive it and must not be
    // moved meanwhile.
    SourceLoader loader()
    {
        return [this](const std::string& name) {
            // Counted before the lookup, so requests for names that are not there show up as well.
            ++asked[name];
            const auto found = files.find(name);
            return found == files.end() ? std::string() : found->second;
        };
    }
};

TEST(ShaderIncludes, EachFileIsExpandedOnceWhereverItIsNamed)
{
    FileSet set;
    // Covers a repeated include, one behind a comment sign, one in angle brackets and one of the
    // file itself. The commented one is expanded like the others.
    set.files["main.glsl"] = "#include \"common.glsl\"\n"
                             "// #include \"extra.glsl\"\n"
                             "#include \"common.glsl\"\n"
                             "#include <system.glsl>\n"
                             "#include \"main.glsl\"\n"
                             "void main() {}";
    set.files["common.glsl"] = "#include \"common.glsl\"\n#include \"math.glsl\"\nfloat common;\n";
    set.files["math.glsl"] = "float pi;\n";
    set.files["extra.glsl"] = "float extra;\n";

    const std::string expanded = collectIncludesRecursively("main.glsl", set.loader());

    // Each expanded file is followed by one extra line end, which leaves a blank line after it.
    // Includes that are skipped vanish without a trace, and the last line gains the line end it
    // lacked.
    EXPECT_EQ(expanded, "/* ----- resolving include common.glsl ------- */\n"
                        "/* ----- resolving include math.glsl ------- */\n"
                        "float pi;\n\n"
                        "float common;\n\n"
                        "/* ----- resolving include extra.glsl ------- */\n"
                        "float extra;\n\n"
                        "void main() {}\n");
    EXPECT_EQ(set.asked["common.glsl"], 1);
    EXPECT_EQ(set.asked["main.glsl"], 1) << "the top-level file counts as visited";
    EXPECT_EQ(set.asked.count("system.glsl"), 0u) << "angle brackets are no include name";
}

TEST(ShaderIncludes, MissingIncludeIsLoggedLeftOutAndAskedForAgain)
{
    FileSet set;
    // The empty name at the end is dropped like the missing file, so a single line of code
    // remains.
    set.files["main.glsl"] = "#include \"gone.glsl\"\nint a;\n#include \"gone.glsl\"\n#include \"\"\n";
    LogCapture log;

    EXPECT_EQ(collectIncludesRecursively("main.glsl", set.loader()), "int a;\n");
    EXPECT_TRUE(log.contains("error Cannot open include gone.glsl")) << log.text();
    EXPECT_EQ(set.asked["gone.glsl"], 2) << "a name that failed is not marked visited";
}

TEST(ShaderFiles, LoadsWholeFileOrNothing)
{
    const auto path = std::filesystem::temp_directory_path() / "quilm3d_shader_source_test.glsl";
    // Mixed line ends and no final one: any conversion while reading would change the text.
    const std::string text = "#ifdef VERTEX\r\nvoid main() {}\n#endif";
    // The unnamed stream is closed at the end of the statement, so the file is complete before it
    // is read.
    std::ofstream(path, std::ios::binary) << text;
    EXPECT_EQ(loadSourceFromFile(path.string()), text);
    std::filesystem::remove(path);
    EXPECT_FALSE(loadSourceFromFile(path.string()).has_value());
}

} // namespace
