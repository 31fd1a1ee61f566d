/*
 * Describes the surface format the engine needs, tests whether the current context serves it and
 * turns queued OpenGL errors into log lines. The format must be set before a context is created,
 * while the other two functions need one that is current.
 */
#include "GLStartup.h"

#include "GLFunctions.h"

#include <SafeLog.h>

namespace quilm3d {

QSurfaceFormat coreProfileFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    return format;
}

namespace {

const char* errorText(GLenum code)
{
    switch (code) {
    case GL_INVALID_ENUM:
        return "Invalid enum, an unacceptable value is specified for an enumerated argument.";
    case GL_INVALID_OPERATION:
        return "Invalid operation, the specified operation is not allowed in the current state. ";
    case GL_STACK_OVERFLOW:
        return "Stack overflow";
    case GL_STACK_UNDERFLOW:
        return "Stack underflow";
    case GL_OUT_OF_MEMORY:
        return "Out of memory, There is not enough memory left to execute the function.";
    default:
        // The caller logs the number beside this text, so a code without its own case can still be
        // identified.
        return "Unknown error code";
    }
}

} // namespace

int initializeGlad()
{
    const int loaded = currentGL() != nullptr ? 1 : 0;
    // Checked only after success, because the check goes through gl(), which ends the process
    // without a usable context.
    if (loaded && checkOpenGLErrors() != 0)
        safelog::warn("gladLoadGL triggered a non critical (?) error. If it is code 1280 it is probably fine.");
    return loaded;
}

unsigned checkOpenGLErrors()
{
    const GLenum code = gl().glGetError();
    if (code != GL_NO_ERROR)
        safelog::error("OpenGL error: {} Error string: {}", code, errorText(code));
    return code;
}

} // namespace quilm3d
