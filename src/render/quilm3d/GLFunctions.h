#pragma once

#include <QOpenGLFunctions_3_3_Core>

// OpenGL entry points of the engine: Qt resolves them for the context that is current on this thread.
namespace quilm3d {

using GLFunctions = QOpenGLFunctions_3_3_Core;

// The 3.3 core functions of the current context, or null when no context is current (or it cannot
// serve 3.3 core). Destructors use this so that GPU objects released after the context do nothing.
GLFunctions* currentGL();

// The same for code that cannot work without a context: a GL object made with no current context is
// a programming error, so the process ends with a message instead of calling through a null pointer.
GLFunctions& gl();

} // namespace quilm3d
