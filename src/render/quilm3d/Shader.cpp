/*
 * Builds a GPU program from one source text and sends uniform values to it. compileShader makes
 * one shader object for each stage found in the text, compiles and links them, then records the
 * attribute and uniform locations. setUniform depends on that record, so before a successful link
 * it finds no name and uploads nothing. The GL object names stay in the members after a failure
 * too, which lets the destructor free them.
 */
#include "Shader.h"

#include "GLFunctions.h"

#include <SafeLog.h>

#include <array>
#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

namespace quilm3d {

namespace {

// The log buffer size passed to GL is one less than this and includes the closing zero, so a log
// is cut after 4094 characters.
constexpr GLsizei logCapacity = 4096;
// By the same count, names are cut after 254 characters.
constexpr GLsizei nameCapacity = 256;

bool uniformWarnings = false;

// Joins several lambdas into one callable for std::visit. Overload resolution then prefers the
// exact type, so an int goes to the int lambda although it would also convert to float.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

std::string shaderLog(GLFunctions& f, GLuint shader)
{
    std::array<char, logCapacity> text{};
    f.glGetShaderInfoLog(shader, logCapacity - 1, nullptr, text.data());
    return text.data();
}

std::string programLog(GLFunctions& f, GLuint program)
{
    std::array<char, logCapacity> text{};
    f.glGetProgramInfoLog(program, logCapacity - 1, nullptr, text.data());
    return text.data();
}

// Shared walk for attributes and uniforms: asks for the count, then for each index the name, then
// the location of that name. The index is not the location, hence the second query. A uniform
// inside a uniform block has no location and is stored with -1.
template <typename CountQuery, typename ActiveQuery, typename LocationQuery>
LocationMap collectLocations(GLuint program, GLenum countName, CountQuery count, ActiveQuery active,
                             LocationQuery location)
{
    LocationMap map;
    GLint total = 0;
    count(program, countName, &total);
    for (GLint i = 0; i < total; ++i) {
        std::array<char, nameCapacity> name{};
        GLint size = 0;
        GLenum type = 0;
        active(program, static_cast<GLuint>(i), nameCapacity - 1, nullptr, &size, &type, name.data());
        map[name.data()] = location(program, name.data());
    }
    return map;
}

} // namespace

std::optional<std::string> validateShader(std::uint32_t shader)
{
    GLFunctions& f = gl();
    GLint status = GL_FALSE;
    f.glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    // Read on success as well, because drivers may leave warnings there; those go to the debug
    // log.
    const std::string log = shaderLog(f, shader);
    if (status != GL_TRUE) {
        safelog::error("Shader compilation error: {}", log);
        return "Shader Error: " + log;
    }
    if (!log.empty())
        safelog::debug("Shader log: {}", log);
    return std::nullopt;
}

std::pair<bool, std::string> validateProgram(std::uint32_t program)
{
    GLFunctions& f = gl();
    GLint status = GL_FALSE;
    f.glGetProgramiv(program, GL_LINK_STATUS, &status);
    const std::string log = programLog(f, program);
    if (status != GL_TRUE)
        return {false, "Program error: " + log};
    if (!log.empty())
        safelog::debug("Program log: {}", log);
    return {true, {}};
}

LocationMap collectAttributes(std::uint32_t program)
{
    GLFunctions& f = gl();
    return collectLocations(
        program, GL_ACTIVE_ATTRIBUTES, [&](auto... a) { f.glGetProgramiv(a...); },
        [&](auto... a) { f.glGetActiveAttrib(a...); }, [&](auto... a) { return f.glGetAttribLocation(a...); });
}

LocationMap collectUniforms(std::uint32_t program)
{
    GLFunctions& f = gl();
    return collectLocations(
        program, GL_ACTIVE_UNIFORMS, [&](auto... a) { f.glGetProgramiv(a...); },
        [&](auto... a) { f.glGetActiveUniform(a...); }, [&](auto... a) { return f.glGetUniformLocation(a...); });
}

void enableUniformWarnings(bool enable)
{
    uniformWarnings = enable;
    safelog::debug("Uniform warnings are {}", enable ? "ENABLED" : "DISABLED");
}

Shader::~Shader()
{
    // With no current context no GL call can be made, so the objects are left alone.
    GLFunctions* f = currentGL();
    if (!f)
        return;
    for (GLuint stage : {vertexShader, fragmentShader, geometryShader}) {
        if (stage == 0)
            continue;
        // A shader that is still attached is only marked for deletion, so it is detached first.
        // After a failed compile there is no program and the stages are deleted directly.
        if (program != 0)
            f->glDetachShader(program, stage);
        f->glDeleteShader(stage);
    }
    if (program != 0)
        f->glDeleteProgram(program);
}

void Shader::compileShader(const std::string& text)
{
    GLFunctions& f = gl();
    source = text;
    const std::string header = getGlslVersion() + "\n";

    struct Stage {
        bool present;
        GLenum type;
        const char* define;
        std::uint32_t* id;
    };
    // Each row ties a stage test to its GL type, its define and the member that receives the
    // shader name. The stages all share the same source text.
    const std::array<Stage, 3> stages{{
        {sourceContainsVertexShader(source), GL_VERTEX_SHADER, "VERTEX", &vertexShader},
        {sourceContainsFragmentShader(source), GL_FRAGMENT_SHADER, "FRAGMENT", &fragmentShader},
        {sourceContainsGeometryShader(source), GL_GEOMETRY_SHADER, "GEOMETRY", &geometryShader},
    }};

    for (const Stage& stage : stages) {
        if (!stage.present)
            continue;
        *stage.id = f.glCreateShader(stage.type);
        // GLSL wants the version line before any other code, so the define comes after it. For the
        // vertex stage the text begins with "#version 330 core" by default, then "#define VERTEX",
        // which switches on that section of the source.
        const std::string full = fmt::format("{}\n#define {}\n{}", header, stage.define, source);
        const char* data = full.c_str();
        // The null length means zero-terminated text. GL copies it, so the string may end with
        // this iteration.
        f.glShaderSource(*stage.id, 1, &data, nullptr);
    }
    for (const Stage& stage : stages) {
        if (!stage.present)
            continue;
        f.glCompileShader(*stage.id);
        // The first stage that fails stops the build. No program has been created yet, so its name
        // stays 0.
        if (validateShader(*stage.id))
            return;
    }

    program = f.glCreateProgram();
    bool anyStage = false;
    for (const Stage& stage : stages) {
        if (stage.present) {
            f.glAttachShader(program, *stage.id);
            anyStage = true;
        }
    }
    // The program object exists here but stays unlinked and not ready.
    if (!anyStage) {
        safelog::warn("Cannot link program, shader program contains no linkable code.");
        return;
    }

    f.glLinkProgram(program);
    const auto [linked, error] = validateProgram(program);
    if (!linked) {
        safelog::error("glLinkProgram failed: {}", error);
        return;
    }
    // Locations are settled by linking, so they can be collected only from here on.
    ready = true;
    attributes = collectAttributes(program);
    uniforms = collectUniforms(program);
}

void Shader::compileShaderWithIncludes(const std::string& path, const SourceLoader& loader)
{
    compileShader(collectIncludesRecursively(path, loader));
}

void Shader::use() const
{
    gl().glUseProgram(program);
}

void Shader::setUniform(const std::string& name, const ShaderParam& value, int offset) const
{
    const auto found = uniforms.find(name);
    // GLSL compilers drop uniforms that do not affect the output, so a missing name can be normal
    // and is reported only on request.
    if (found == uniforms.end()) {
        if (uniformWarnings)
            safelog::warn("Uniform {} is not a uniform of program {}", name, program);
        return;
    }
    // With "samples[0]" at location 4, offset 3 addresses location 7.
    const GLint location = found->second + offset;
    GLFunctions& f = gl();
    // The type held by the variant picks the GL call. Matrices go up untransposed because glm
    // stores them by column, as GL expects.
    std::visit(Overloaded{
                   [&](int v) { f.glUniform1i(location, v); },
                   [&](float v) { f.glUniform1f(location, v); },
                   [&](const glm::vec2& v) { f.glUniform2f(location, v.x, v.y); },
                   [&](const glm::vec3& v) { f.glUniform3f(location, v.x, v.y, v.z); },
                   [&](const glm::vec4& v) { f.glUniform4f(location, v.x, v.y, v.z, v.w); },
                   [&](const glm::mat3& v) { f.glUniformMatrix3fv(location, 1, GL_FALSE, glm::value_ptr(v)); },
                   [&](const glm::mat4& v) { f.glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(v)); },
               },
               value);
}

} // namespace quilm3d
