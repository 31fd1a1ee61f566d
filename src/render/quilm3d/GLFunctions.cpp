/*
 * Finds the OpenGL 3.3 core functions of the context current on the calling thread and remembers
 * the last answer, so repeated calls for one context cost a pointer comparison. Both accessors
 * share that entry; they differ in that one returns null on failure and the other ends the
 * process.
 */
#include "GLFunctions.h"

#include <QOpenGLContext>
#include <QOpenGLVersionFunctionsFactory>
#include <cstdio>
#include <cstdlib>

namespace quilm3d {

namespace {

// The functions of the last context asked for; the context owns them, so its end clears the entry.
struct ResolvedContext {
    QOpenGLContext* context = nullptr;
    GLFunctions* functions = nullptr;
    QMetaObject::Connection destroyed;
};

ResolvedContext& resolved()
{
    static ResolvedContext entry;
    return entry;
}

} // namespace

GLFunctions* currentGL()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return nullptr;
    ResolvedContext& entry = resolved();
    if (entry.context == context)
        return entry.functions;
    auto* functions = QOpenGLVersionFunctionsFactory::get<GLFunctions>(context);
    if (!functions || !functions->initializeOpenGLFunctions())
        return nullptr;
    // Cut the link to the previous context first: its later end would otherwise clear an entry
    // that by then belongs to the new one.
    QObject::disconnect(entry.destroyed);
    entry.context = context;
    entry.functions = functions;
    entry.destroyed = QObject::connect(context, &QOpenGLContext::aboutToBeDestroyed, [] {
        resolved().context = nullptr;
        resolved().functions = nullptr;
    });
    return functions;
}

GLFunctions& gl()
{
    GLFunctions* functions = currentGL();
    if (!functions) {
        std::fputs("OpenGL used without a current 3.3 core context\n", stderr);
        std::abort();
    }
    return *functions;
}

} // namespace quilm3d
