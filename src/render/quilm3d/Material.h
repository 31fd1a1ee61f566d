#pragma once

#include "ShaderParam.h"

#include <map>
#include <string>

namespace quilm3d {

class Shader;

// A program (owned by the shader cache) with named values that the drawing code uploads, in name
// order, before it draws an instance. Shared between instances.
class Material {
public:
    using Params = std::map<std::string, ShaderParam>;

    void setShader(const Shader* program) const { shader = program; }
    const Shader* getShader() const { return shader; }

    // Inserts the value or replaces the one stored under the name.
    void setShaderParam(const std::string& name, const ShaderParam& value) { params[name] = value; }
    void clearShaderParams() { params.clear(); }
    const Params& getShaderParams() const { return params; }
    void replaceShaderParams(const Params& values) { params = values; }

private:
    // A cache, not a property of the material's value: setting it is allowed on a const material.
    mutable const Shader* shader = nullptr;
    Params params;
};

} // namespace quilm3d
