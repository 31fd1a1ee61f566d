/*
 * Compiles GLSL programs from single sources whose stages sit in #ifdef sections, and checks the
 * result against what the driver itself reports. Sources come either as one string or through a
 * loader that serves includes from a map. Values set on a shader are read back from its program,
 * and the stage texts are fetched from the driver. The remaining tests cover the lifetime of
 * cached shaders, which are looked up by name, and the log messages of programs that fail to
 * compile or link. All of it needs the GL context of the test fixture.
 */
#include <quilm3d/ShaderCache.h>

#include "support/GLTest.h"
#include "support/LogCapture.h"

#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <memory>

namespace {

using namespace quilm3d;
using gltest::GLTest;

// The map is moved into the returned function, so the loader stays usable after the argument is
// gone. A name that is not in the map yields an empty string instead of an error.
SourceLoader loaderOf(std::map<std::string, std::string> files)
{
    return [files = std::move(files)](const std::string& name) {
        const auto found = files.find(name);
        return found == files.end() ? std::string() : found->second;
    };
}

// Every uniform kind is used, so the driver keeps them all active.
const char* const uniformProgram = R"(
#ifdef VERTEX
layout(location = 0) in vec3 vertexPosition;
layout(location = 3) in vec4 vertexColor;
uniform int count;
uniform float scale;
uniform vec2 shift;
uniform vec3 axis;
uniform vec4 tint;
uniform mat3 turn;
uniform mat4 model;
uniform float samples[8];
out vec4 colour;
void main()
{
    float sum = 0.0;
    for (int i = 0; i < 8; ++i)
        sum += samples[i];
    vec3 p = turn * vertexPosition * scale + axis + vec3(shift, sum + float(count));
    gl_Position = model * vec4(p, 1.0);
    colour = vertexColor * tint;
}
#endif
#ifdef FRAGMENT
in vec4 colour;
out vec4 fragColor;
void main() { fragColor = colour; }
#endif
)";

// Success is not checked here, because the failure tests need the unready shader too. Callers test
// isReady() before they use the program.
std::unique_ptr<Shader> compiled(const std::string& source)
{
    auto shader = std::make_unique<Shader>();
    shader->compileShader(source);
    return shader;
}

class ShaderProgram : public GLTest {
protected:
    // Reads back the source the driver holds for a stage. The stage must have been given a source,
    // because the cut at the end relies on finding a terminator.
    std::string stageText(GLuint stage)
    {
        GLint length = 0;
        gl().glGetShaderiv(stage, GL_SHADER_SOURCE_LENGTH, &length);
        std::string text(static_cast<size_t>(length), '\0');
        gl().glGetShaderSource(stage, length, nullptr, text.data());
        // GL counts the terminating null in the length: a source of 10 characters reports 11, and
        // the cut brings it back to 10.
        text.resize(text.find('\0'));
        return text;
    }

    // Reads one uniform back from the program by name, without going through the Shader class, so
    // a wrong upload cannot be hidden by a matching wrong read.
    std::vector<float> floats(const Shader& shader, const std::string& name, int count)
    {
        // GL writes as many floats as the uniform has and takes no buffer size. Sixteen is enough
        // for a mat4, the largest one used; the surplus is cut off afterwards.
        std::vector<float> values(16, 0.f);
        gl().glGetUniformfv(shader.getProgram(), gl().glGetUniformLocation(shader.getProgram(), name.c_str()),
                            values.data());
        values.resize(static_cast<size_t>(count));
        return values;
    }
};

TEST_F(ShaderProgram, StageFileWithIncludesCompilesThroughTheLoader)
{
    // common.glsl and math.glsl include each other, and the geometry section names common.glsl
    // again. Compilation succeeds only if each is expanded once: a second copy would define
    // offset() twice, and the cycle would never end. The first include stands outside the stage
    // sections, so every stage sees its declarations.
    const auto loader = loaderOf({
        {"lines.glsl", "#include \"common.glsl\"\n"
                       "#ifdef VERTEX\nlayout(location = 0) in vec3 vertexPosition;\n"
                       "void main() { gl_Position = vec4(offset(vertexPosition), 1.0); }\n#endif\n"
                       "#ifdef GEOMETRY\nlayout(lines) in;\nlayout(line_strip, max_vertices = 2) out;\n"
                       "#include \"common.glsl\"\n"
                       "void main() { gl_Position = gl_in[0].gl_Position; EmitVertex();\n"
                       "gl_Position = gl_in[1].gl_Position; EmitVertex(); EndPrimitive(); }\n#endif\n"
                       "#ifdef FRAGMENT\nout vec4 fragColor;\nuniform vec4 tint;\n"
                       "void main() { fragColor = tint; }\n#endif\n"},
        {"common.glsl", "#include \"math.glsl\"\nuniform vec3 shift;\n"
                        "vec3 offset(vec3 p) { return p * half_ + shift; }\n"},
        {"math.glsl", "#include \"common.glsl\"\nconst float half_ = 0.5;\n"},
    });

    Shader shader;
    shader.compileShaderWithIncludes("lines.glsl", loader);

    ASSERT_TRUE(shader.isReady());
    EXPECT_NE(shader.getVertexShader(), 0u);
    EXPECT_NE(shader.getFragmentShader(), 0u);
    EXPECT_NE(shader.getGeometryShader(), 0u);
    // Each stage receives the same expanded source; just the define in front of it differs and
    // selects the section that is compiled.
    EXPECT_EQ(stageText(shader.getVertexShader()), "#version 330 core\n\n#define VERTEX\n" + shader.getSource());
    EXPECT_EQ(stageText(shader.getGeometryShader()), "#version 330 core\n\n#define GEOMETRY\n" + shader.getSource());
    EXPECT_EQ(shader.getAttributes(), (LocationMap{{"vertexPosition", 0}}));
    // half_ is a constant and does not count. shift is declared in all three stages but is one
    // uniform of the linked program.
    EXPECT_EQ(shader.getUniforms().size(), 2u);
    EXPECT_TRUE(shader.getUniforms().contains("shift"));
    EXPECT_TRUE(shader.getUniforms().contains("tint"));
}

TEST_F(ShaderProgram, VertexAndFragmentSectionsGiveTwoStages)
{
    const auto shader = compiled(uniformProgram);
    ASSERT_TRUE(shader->isReady());
    EXPECT_EQ(shader->getGeometryShader(), 0u);
    EXPECT_EQ(shader->getAttributes(), (LocationMap{{"vertexPosition", 0}, {"vertexColor", 3}}));
    // GL reports an active array under the name of its first element, hence samples[0] and not
    // samples.
    for (const char* name : {"count", "scale", "shift", "axis", "tint", "turn", "model", "samples[0]"})
        EXPECT_TRUE(shader->getUniforms().contains(name)) << name;
}

TEST_F(ShaderProgram, SetUniformUploadsEveryKindAndReachesArrayElements)
{
    const auto shader = compiled(uniformProgram);
    ASSERT_TRUE(shader->isReady());
    // glUniform calls write to the program in use, so it is made current before the values are
    // set.
    shader->use();

    glm::mat3 turn(1.f);
    // In the flat array read back below, this element is float 6; a transposed upload would put it
    // at float 2.
    turn[2][0] = 4.f; // column 2, row 0: checks column-major order
    glm::mat4 model(2.f);
    model[3][1] = -3.f;
    shader->setUniform("count", 7);
    shader->setUniform("scale", 0.25f);
    shader->setUniform("shift", glm::vec2(1, 2));
    shader->setUniform("axis", glm::vec3(3, 4, 5));
    shader->setUniform("tint", glm::vec4(6, 7, 8, 9));
    shader->setUniform("turn", turn);
    shader->setUniform("model", model);
    // The last argument is the element offset from the named location, so this sets samples[5]
    // alone.
    shader->setUniform("samples[0]", 7.5f, 5);
    // Names the program does not have must be tolerated in both forms; the checks below still
    // expect the values set before.
    shader->setUniform("unknown", 1.f, 3);
    shader->setUniform("unknown", 1.f);

    GLint count = 0;
    gl().glGetUniformiv(shader->getProgram(), shader->getUniforms().at("count"), &count);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(floats(*shader, "scale", 1), (std::vector<float>{0.25f}));
    EXPECT_EQ(floats(*shader, "shift", 2), (std::vector<float>{1, 2}));
    EXPECT_EQ(floats(*shader, "axis", 3), (std::vector<float>{3, 4, 5}));
    EXPECT_EQ(floats(*shader, "tint", 4), (std::vector<float>{6, 7, 8, 9}));
    EXPECT_EQ(floats(*shader, "turn", 9), std::vector<float>(glm::value_ptr(turn), glm::value_ptr(turn) + 9));
    EXPECT_EQ(floats(*shader, "model", 16), std::vector<float>(glm::value_ptr(model), glm::value_ptr(model) + 16));
    // All eight elements are read, so a value written to the wrong element or to several of them
    // shows up.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(floats(*shader, "samples[" + std::to_string(i) + "]", 1)[0], i == 5 ? 7.5f : 0.f) << i;
}

TEST_F(ShaderProgram, CacheReplacesAndPurgesByName)
{
    cacheShader("flat", compiled(uniformProgram));
    const Shader* first = getShader("flat");
    ASSERT_NE(first, nullptr);
    // The id is copied out now, because the pointer from getShader() dangles once the cache
    // replaces the shader.
    const GLuint firstProgram = first->getProgram();

    // The new shader is compiled before the cache drops the old one. Both programs exist for a
    // moment, so GL cannot hand out the same id twice and the comparison below is meaningful.
    cacheShader("flat", compiled(uniformProgram));
    const Shader* second = getShader("flat");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->getProgram(), firstProgram);
    EXPECT_FALSE(gl().glIsProgram(firstProgram)) << "the replaced shader is destroyed at once";
    EXPECT_EQ(getShader("other"), nullptr);

    const GLuint secondProgram = second->getProgram();
    purgeShader("flat");
    // Purging a name that is no longer cached has to do nothing.
    purgeShader("flat");
    EXPECT_EQ(getShader("flat"), nullptr);
    EXPECT_FALSE(gl().glIsProgram(secondProgram));
}

struct FailureCase {
    const char* what;
    const char* source;
    // The beginning of the expected log line. A trailing space marks a message that the driver's
    // text must follow.
    const char* logged;
};

TEST_F(ShaderProgram, FailuresAreLoggedWithTheDriverTextAndLeaveItNotReady)
{
    // The function in the second case is declared but has no body, which compiles and fails at
    // linking. The third source has no stage section, so there is nothing to compile or link.
    const FailureCase cases[] = {
        {"compile error", "#ifdef VERTEX\nvoid main() { gl_Position = vec4(undeclared); }\n#endif\n",
         "error Shader compilation error: "},
        {"link error",
         "#ifdef VERTEX\nvoid main() { gl_Position = vec4(0.0); }\n#endif\n"
         "#ifdef FRAGMENT\nvec4 declaredOnly();\nout vec4 c;\nvoid main() { c = declaredOnly(); }\n#endif\n",
         "error glLinkProgram failed: Program error: "},
        {"no section", "void main() {}\n", "warning Cannot link program, shader program contains no linkable code."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case keeps the messages of the previous one from matching, and it
        // has to exist before the compilation that logs.
        LogCapture log;
        const auto shader = compiled(c.source);
        EXPECT_FALSE(shader->isReady());
        const std::string text = log.text();
        const auto at = text.find(c.logged);
        ASSERT_NE(at, std::string::npos) << text;
        // The driver's own explanation follows the prefix.
        if (std::string(c.logged).back() == ' ') {
            // The line must hold at least four characters after the prefix. The compile prefix has
            // 32, so that line needs 36 or more.
            EXPECT_GT(text.find('\n', at) - at, std::string(c.logged).size() + 3) << text;
        }
    }
}

TEST_F(ShaderProgram, ValidateShaderReturnsTheDriverLogOfAFailedStage)
{
    GLuint stage = gl().glCreateShader(GL_FRAGMENT_SHADER);
    const char* text = "#version 330 core\nvoid main() { nonsense }\n";
    gl().glShaderSource(stage, 1, &text, nullptr);
    gl().glCompileShader(stage);
    LogCapture log;
    const auto error = validateShader(stage);
    ASSERT_TRUE(error.has_value());
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // prefix test.
    EXPECT_EQ(error->rfind("Shader Error: ", 0), 0u);
    // The prefix takes 14 characters, so at least 7 have to come from the driver.
    EXPECT_GT(error->size(), 20u);
    gl().glDeleteShader(stage);
}

} // namespace
