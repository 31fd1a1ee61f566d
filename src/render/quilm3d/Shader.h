#pragma once

#include "ShaderParam.h"
#include "ShaderSource.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace quilm3d {

using LocationMap = std::unordered_map<std::string, std::int32_t>;

// Compile status of one stage: nothing when it compiled, else "Shader Error: " and the driver log.
std::optional<std::string> validateShader(std::uint32_t shader);
// Link status: (true, "") or (false, "Program error: " and the driver log).
std::pair<bool, std::string> validateProgram(std::uint32_t program);
// Active attribute or uniform name -> location. Uniform arrays appear under their first element,
// such as "samples[0]"; the other elements are reached through an offset from it.
LocationMap collectAttributes(std::uint32_t program);
LocationMap collectUniforms(std::uint32_t program);

// Whether setUniform reports names the program does not have (off by default).
void enableUniformWarnings(bool enable);

// One GPU program built from a source with stage sections. Created empty, compiled once; owns its
// GL objects, which it frees only while a context is current.
class Shader {
public:
    Shader() = default;
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Compiles every stage present (each with the version line and its stage define in front) and
    // links them; failures are logged and leave the shader not ready.
    void compileShader(const std::string& source);
    void compileShaderWithIncludes(const std::string& path, const SourceLoader& loader);

    void use() const;
    // Uploads one value at the location of the name plus the element offset; the program must be in
    // use. A name the program does not have uploads nothing.
    void setUniform(const std::string& name, const ShaderParam& value, int offset = 0) const;
    bool isReady() const { return ready; }

    const LocationMap& getUniforms() const { return uniforms; }
    const LocationMap& getAttributes() const { return attributes; }
    const std::string& getSource() const { return source; }
    std::uint32_t getProgram() const { return program; }
    std::uint32_t getVertexShader() const { return vertexShader; }
    std::uint32_t getFragmentShader() const { return fragmentShader; }
    std::uint32_t getGeometryShader() const { return geometryShader; }

private:
    LocationMap uniforms;
    LocationMap attributes;
    std::string source;
    std::uint32_t program = 0;
    std::uint32_t vertexShader = 0;
    std::uint32_t fragmentShader = 0;
    std::uint32_t geometryShader = 0;
    bool ready = false;
};

} // namespace quilm3d
