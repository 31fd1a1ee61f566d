#pragma once

#include <functional>

class QQuickView;
class QQuickItem;

// Runs the window mode in this process, as main does, and plays `script` once the window has shown its
// first frame; when the script returns, the engine's quit ends the event loop. Returns runGui's result.
// Once per process: ctest runs each test case in a process of its own.
int runWindow(const std::function<void(QQuickView&)>& script);

// As runWindow, but nothing quits after the script: the application must end by itself (the user's
// quit), else it is ended after `milliseconds` with the exit code 3.
int runWindowUntilItQuits(const std::function<void(QQuickView&)>& script, int milliseconds = 30000);

// Asks for `count` frames and waits until they are on screen; false when one does not come.
bool waitFrames(QQuickView& view, int count);

// The viewport item of the main QML file.
QQuickItem* viewportItem(QQuickView& view);

// Hides every panel of the main window, clears the views' margins and gives back the renderer's default
// background, so that a grab shows the viewport's own drawing across the whole window.
void keepOnlyTheViewport(QQuickView& view);
