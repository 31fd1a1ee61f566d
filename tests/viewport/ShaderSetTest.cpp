// The built-in programs compile from the resources on the 3.3 core profile, cleanly, with the vertex
// inputs at the engine's stream locations.
#include <map>
#include <string>
#include <vector>

#include <quilm3d/ShaderCache.h>

#include "ViewportGLTest.h"

namespace {

using ShaderSet = ViewportGLTest;

// What one program must look like after linking. The attributes have to match completely, while
// the uniforms are a minimum and further active ones are accepted.
struct Program {
    std::string name;
    std::map<std::string, int> attributes;  // every active vertex input and its location
    std::vector<std::string> uniforms;      // uniforms the passes set, which must stay active
};

// The quad programs read vertexTexCoord0 at location 1, while the textured mesh programs read
// vertexTexcoord0 at location 2, since 1 holds their normals. The spelling differs by one capital
// and must match the shader source. An array uniform is listed as GL reports it, with "[0]" after
// its name.
const std::vector<Program> programs = {
    {"ssao_geometry", {{"vertexPosition", 0}, {"vertexNormal", 1}}, {"model", "view", "projection"}},
    {"ssao", {{"vertexPosition", 0}, {"vertexTexCoord0", 1}},
     {"ortho", "model", "rtPosition", "rtNormal", "texNoise", "samples[0]", "radiusBias", "projection", "kernelSize", "noiseScale"}},
    {"ssao_blit_blur", {{"vertexPosition", 0}, {"vertexTexCoord0", 1}}, {"ortho", "model", "tex0", "kernelSize"}},
    {"ssao_matcap", {{"vertexPosition", 0}, {"vertexNormal", 1}},
     {"model", "view", "projection", "matcapTexture", "ssaoTexture", "opacity", "brightness", "gamma", "angle", "forceColor", "resolution"}},
    {"texture0_light", {{"vertexPosition", 0}, {"vertexNormal", 1}, {"vertexTexcoord0", 2}},
     {"model", "view", "projection", "tex0", "ssaoTexture", "lightDirWS", "forceColor", "resolution", "gamma", "opacity", "uvTiling"}},
    {"stretch", {{"vertexPosition", 0}, {"vertexColor", 3}}, {"model", "view", "projection", "opacity", "forceColor"}},
    {"colorpoint_fixedsize_dirlight", {{"vertexPosition", 0}, {"vertexNormal", 1}},
     {"model", "view", "projection", "pointSize", "lightDirWS", "color", "forceColor", "brightness", "gamma", "opacity"}},
    {"line_smooth", {{"position", 0}}, {"projection", "view", "model", "color", "lineWidth", "viewport", "opacity"}},
    {"uvmap", {{"vertexPosition", 0}}, {"model", "view", "projection", "lineColor", "opacity"}},
    // Location 1 is declared and not read.
    {"radialGradient", {{"vertexPosition", 0}}, {"ortho", "model", "resolution", "colorCenter", "colorBorder"}},
    {"blit", {{"vertexPosition", 0}, {"vertexTexCoord0", 1}}, {"ortho", "model", "tex0"}},
    {"ssao_blit", {{"vertexPosition", 0}, {"vertexTexCoord0", 1}}, {"ortho", "model", "tex0"}},
    {"fsblit", {{"vertexPosition", 0}}, {"tex0"}},
    {"texture0_nolight", {{"vertexPosition", 0}, {"vertexTexcoord0", 2}}, {"model", "view", "projection", "tex0"}},
    {"matcap", {{"vertexPosition", 0}, {"vertexNormal", 1}},
     {"model", "view", "projection", "matcapTexture", "opacity", "brightness", "gamma", "forceColor"}},
    {"colorpoint", {{"vertexPosition", 0}, {"vertexColor", 3}}, {"model", "view", "projection", "pointSize"}},
    {"line", {{"position", 0}}, {"projection", "view", "model", "lineWidth", "color"}},
    {"outline", {{"vertexPosition", 0}, {"vertexNormal", 1}}, {"model", "view", "projection", "thickness"}},
    {"dumb", {{"vertexPosition", 0}}, {"model", "view", "projection", "color"}},
    {"solidfill", {{"vertexPosition", 0}}, {"color", "t"}},
    {"test", {{"vertexPosition", 0}}, {}},
};

// Returns the log of a shader stage or, when program is true, of a linked program. The two kinds
// of object have separate query functions, so the flag must fit the object passed.
std::string infoLog(quilm3d::GLFunctions& f, GLuint object, bool program)
{
    GLint length = 0;
    program ? f.glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : f.glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The length GL reports includes the closing zero byte, so the buffer has room for it.
    std::string log(std::size_t(length > 0 ? length : 0), '\0');
    if (length > 0)
        program ? f.glGetProgramInfoLog(object, length, nullptr, log.data()) : f.glGetShaderInfoLog(object, length, nullptr, log.data());
    // Going through c_str() cuts the text at that zero byte. A log of length 1 thus becomes an
    // empty string and compares equal to "".
    return log.c_str();
}

TEST_F(ShaderSet, EveryProgramCompilesAndLinksWithAnEmptyLog)
{
    auto& f = gl();
    for (const Program& expected : programs) {
        SCOPED_TRACE(expected.name);
        const quilm3d::Shader* shader = quilm3d::getShader(expected.name);
        // The pointer is used right below, so a missing program ends the test and the programs
        // after it in the table are not checked.
        ASSERT_NE(shader, nullptr) << "not cached";
        EXPECT_TRUE(shader->isReady());
        for (GLuint stage : {shader->getVertexShader(), shader->getFragmentShader(), shader->getGeometryShader()}) {
            // Zero means the program has no such stage, and querying shader 0 would itself raise a
            // GL error.
            if (stage != 0) {
                EXPECT_EQ(infoLog(f, stage, false), "");
            }
        }
        EXPECT_EQ(infoLog(f, shader->getProgram(), true), "");
        // Checks both directions at once, as the two sides must differ. For "line" the left side
        // is true, so a geometry stage must exist; for "blit" it is false, so there must be none.
        EXPECT_NE(expected.name == "line_smooth" || expected.name == "line", shader->getGeometryShader() == 0u);

        // Copied into an ordered map so that the comparison does not depend on the order in which
        // the shader keeps its attributes. An input the compiler drops as unused is missing here
        // and fails the test.
        std::map<std::string, int> attributes(shader->getAttributes().begin(), shader->getAttributes().end());
        EXPECT_EQ(attributes, expected.attributes);
        for (const std::string& uniform : expected.uniforms)
            EXPECT_TRUE(shader->getUniforms().contains(uniform)) << "uniform " << uniform;
    }
}

// Reads the log the fixture captured during its one-time start-up. The trace lines are looked up
// for ssao_blit_blur alone.
TEST_F(ShaderSet, StartLogNamesEachProgramAndNoError)
{
    const std::string& log = startLog();
    EXPECT_NE(log.find("info Custom OpenGL context initialized"), std::string::npos);
    EXPECT_NE(log.find("trace Loading embedded shader :/Tarvolo/assets/shaders/ssao_blit_blur.glsl"), std::string::npos);
    EXPECT_NE(log.find("trace Cached shader :/Tarvolo/assets/shaders/ssao_blit_blur.glsl [ssao_blit_blur]"), std::string::npos);
    // The search covers the whole text, paths and program names included, so a shader with "error"
    // or "warning" in its name would fail here too.
    EXPECT_EQ(log.find("error"), std::string::npos) << log;
    EXPECT_EQ(log.find("warning"), std::string::npos) << log;
}

TEST_F(ShaderSet, IncludeFilesAreNotPrograms)
{
    // The last entry repeats a name with its folder, so neither spelling may reach the cache.
    for (const char* name : {"quad_vertex", "clip_quad_vertex", "matcap_vertex", "color_adjust", "world_normal", "include/quad_vertex"})
        EXPECT_EQ(quilm3d::getShader(name), nullptr) << name;
}

} // namespace
