#pragma once

#include <string>

// The viewport's GPU programs: one .glsl file per program in the resources under
// ":/Tarvolo/assets/shaders/" (include files in sub-folders), cached under the file name without
// extension. Run on the thread that owns the OpenGL context, after the entry points are loaded.
// The program that draws must link the viewportassets resources.

// Compiles every built-in program. A program that fails is logged and left out; a source or include
// that cannot be opened is a damaged build and ends the process.
void compileEmbeddedShaders();

// The same for the .glsl files of a folder on disk (includes resolved against the working directory);
// names already cached are never replaced. A file that cannot be read counts as a failed program.
// True when every program that was tried compiled and linked.
bool compileExternalShaders(const std::string& folder);
