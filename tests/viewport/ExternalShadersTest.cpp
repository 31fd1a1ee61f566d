// Programs from a folder on disk: .glsl files only, built-in names kept, failures reported and survived.
#include <filesystem>
#include <fstream>

#include <BuiltinShaders.h>
#include <quilm3d/ShaderCache.h>
#include <unistd.h>

#include "ViewportGLTest.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;

// Both stages share one source. The fragment stage calls flatColour(), which is defined only in
// the included file, so the program cannot compile unless the include is resolved.
const char* const flatProgram = R"(
#ifdef VERTEX
layout(location = 0) in vec3 vertexPosition;
void main() { gl_Position = vec4(vertexPosition, 1.0); }
#endif
#ifdef FRAGMENT
#include "INCLUDE"
out vec4 frag_color;
void main() { frag_color = flatColour(); }
#endif
)";

// Gives each test an empty folder of its own, and removes the folder and the test programs from
// the shader cache afterwards.
class ExternalShaders : public ViewportGLTest {
protected:
    void SetUp() override
    {
        ViewportGLTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = fs::temp_directory_path() / ("external-shaders-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        // The shader cache outlives the fixture, so a program left in it could be found by a later
        // test. The built-in blit is not purged.
        for (const char* name : {"ext_flat", "ext_broken", "ext_empty", "notes", "LOUD"})
            quilm3d::purgeShader(name);
        fs::remove_all(folder);
        ViewportGLTest::TearDown();
    }
    void write(const std::string& name, const std::string& text)
    {
        // The temporary stream is closed at the end of this statement, so the text is written out
        // before the loader reads the file.
        std::ofstream(folder / name) << text;
    }
    std::string program(const fs::path& include)
    {
        std::string text = flatProgram;
        // The search is case-sensitive, so it passes over the #include directive and finds the 7
        // letters of the placeholder.
        text.replace(text.find("INCLUDE"), 7, include.string());
        return text;
    }
    fs::path folder;
};

TEST_F(ExternalShaders, CompilesGlslFilesKeepsBuiltinsAndReportsFailures)
{
    write("colour.inc", "vec4 flatColour() { return vec4(1.0, 0.5, 0.25, 1.0); }\n");
    write("ext_flat.glsl", program(folder / "colour.inc"));
    write("ext_broken.glsl", "#ifdef VERTEX\nvoid main() { gl_Position = undefinedThing; }\n#endif\n");
    write("ext_empty.glsl", "");
    write("notes.txt", program(folder / "colour.inc"));
    write("LOUD.GLSL", program(folder / "colour.inc"));
    write("blit.glsl", program(folder / "colour.inc")); // a built-in name
    // A directory whose name ends in .glsl must not be taken for a program.
    fs::create_directories(folder / "sub.glsl");
    // Fetched before loading, so that the pointer can show afterwards that blit.glsl did not
    // replace the built-in program.
    const quilm3d::Shader* builtinBlit = quilm3d::getShader("blit");
    ASSERT_NE(builtinBlit, nullptr);

    LogCapture log;
    // Two broken files make the whole call return false, yet ext_flat must still be loaded.
    EXPECT_FALSE(compileExternalShaders(folder.string()));
    const quilm3d::Shader* flat = quilm3d::getShader("ext_flat");
    ASSERT_NE(flat, nullptr);
    EXPECT_TRUE(flat->isReady());
    // The call in main() lacks the "{ return" part, so only the text of colour.inc can match.
    EXPECT_TRUE(flat->getSource().find("flatColour() { return") != std::string::npos) << "include expanded";
    EXPECT_EQ(quilm3d::getShader("blit"), builtinBlit);
    for (const char* skipped : {"ext_broken", "ext_empty", "notes", "LOUD", "sub"})
        EXPECT_EQ(quilm3d::getShader(skipped), nullptr) << skipped;
    EXPECT_TRUE(log.contains("Shader loader failed to load " + (folder / "ext_broken.glsl").string() + " [ext_broken]"));
    EXPECT_TRUE(log.contains("Shader loader failed to load " + (folder / "ext_empty.glsl").string() + " [ext_empty]"));
    EXPECT_TRUE(log.contains("Not all shaders loaded! Some shaders loaded successfully in "));
}

TEST_F(ExternalShaders, FolderWithoutProgramsSucceeds)
{
    // With no .glsl file there is nothing that can fail, so the call counts as a success.
    write("readme.txt", "nothing here");
    LogCapture log;
    EXPECT_TRUE(compileExternalShaders(folder.string()));
    EXPECT_TRUE(log.contains("All shaders loaded successfully in "));
}

} // namespace
