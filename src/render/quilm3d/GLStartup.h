#pragma once

#include <QSurfaceFormat>

// OpenGL start-up and the error report every GL user relies on.
namespace quilm3d {

// The context every OpenGL user of the engine asks for: OpenGL 3.3 core, 24-bit depth, 8-bit stencil.
QSurfaceFormat coreProfileFormat();

// Resolves the OpenGL 3.3 core entry points of the current context through Qt. Non-zero when they are
// there; the caller ends the process on 0. A GL error raised on the way is only warned about.
int initializeGlad();

// Takes one queued OpenGL error (others stay for the next check), logs it with its text and returns
// its code; 0 when there was none.
unsigned checkOpenGLErrors();

} // namespace quilm3d
