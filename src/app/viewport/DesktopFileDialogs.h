#pragma once

// Whether the desktop offers its own file dialogs: Qt has a platform theme that makes one (the GTK file
// chooser, the desktop portal's). Elsewhere (under Xvfb, window managers without a desktop) the window
// draws its own. Decided as Qt Quick's dialogs decide for themselves, so that the window never shows a
// stock dialog of Qt's beside its own; the answer is read once, the platform does not change while the
// process runs.
bool desktopOffersFileDialogs();
