#pragma once

#include <QOffscreenSurface>
#include <QOpenGLContext>

// An OpenGL 3.3 core context on an offscreen surface for the drawing benches (an X display is needed:
// run them under xvfb-run). Make it after the QGuiApplication.
class OffscreenContext {
public:
    // True when the context is current with 3.3 core entry points; else prints why not.
    bool makeCurrent();

private:
    QOffscreenSurface surface;
    QOpenGLContext context;
};
