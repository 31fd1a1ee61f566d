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

// The application's next start, for what must outlast a restart (stored preferences, the first-start
// state): runs the test case `testName` ("Suite.Case") of this program in a child process that keeps this
// process's configuration folder. Call it after runWindow has returned. Returns the child's exit code (0
// when its case passed), -1 when it could not run or did not end within `seconds`.
int runNextStart(const char* testName, int seconds = 300);

// Whether this process is such a next start: a case that plays one skips when ctest runs it on its own.
bool isNextStart();

// The environment variable that hands the configuration folder to a next start.
inline constexpr char nextStartConfigVariable[] = "QUENNIX_TEST_NEXT_START_CONFIG";
