/*
 * Gives surface and context the same requested format, then stops at the first step that fails,
 * because entry points need a current context.
 */
#include "OffscreenContext.h"

#include <quilm3d/GLFunctions.h>
#include <quilm3d/GLStartup.h>


#include <cstdio>

bool OffscreenContext::makeCurrent()
{
    surface.setFormat(quilm3d::coreProfileFormat());
    surface.create();
    context.setFormat(surface.requestedFormat());
    if (!context.create() || !context.makeCurrent(&surface) || !quilm3d::currentGL()) {
        std::fprintf(stderr, "no OpenGL 3.3 core context (run under xvfb-run)\n");
        return false;
    }
    return true;
}
