#include "OffscreenContext.h"

#include <quilm3d/GLFunctions.h>

#include <QSurfaceFormat>

#include <cstdio>

bool OffscreenContext::makeCurrent()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    surface.setFormat(format);
    surface.create();
    context.setFormat(format);
    if (!context.create() || !context.makeCurrent(&surface) || !quilm3d::currentGL()) {
        std::fprintf(stderr, "no OpenGL 3.3 core context (run under xvfb-run)\n");
        return false;
    }
    return true;
}
