#pragma once

#include "Shader.h"

#include <memory>
#include <string>

// The process-wide cache of compiled programs, keyed by name. Pointers handed out stay valid until the
// name is replaced or purged.
namespace quilm3d {

// Stores the shader under the name; an earlier shader of that name is destroyed at once.
void cacheShader(const std::string& name, std::unique_ptr<Shader> shader);
// Null when the name is not cached.
const Shader* getShader(const std::string& name);
void purgeShader(const std::string& name);
// Destroys every cached program; the context they belong to must be current.
void purgeAllShaders();

} // namespace quilm3d
