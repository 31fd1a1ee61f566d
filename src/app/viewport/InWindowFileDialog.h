#pragma once

class QColor;
class QObject;

// Qt Quick draws a file dialog of its own inside the window where the desktop offers none (under Xvfb,
// or without a platform theme that has one). That dialog is a popup of the window, apart from the
// window's items: it doesn't inherit their Material theme, on Qt 6.4 its format box starts on the
// first format whatever the dialog has selected, and its save mode opens with the keys in the file list.

// Whether the QML FileDialog `fileDialog` is drawn by Qt Quick in the window (and not by the desktop).
bool isInWindowFileDialog(const QObject* fileDialog);

// For an in-window dialog that was just opened: it is drawn in the Material theme and accent given (its
// controls, and the palette its frame and lists are drawn in); its format box shows the dialog's selected
// format and lists the formats as they read to the user; in save mode the keys go to the name field (see
// InWindowNameField.h). Nothing for a desktop dialog.
void fitOpenInWindowFileDialog(QObject* fileDialog, int materialTheme, const QColor& accent);
