#pragma once

class QObject;
class QQuickItem;

// The parts of Qt Quick's in-window file dialog (drawn where the desktop offers none) that the application
// fits: found by their Qt class and object names, which Qt 6.4's dialog gives them.
struct InWindowDialogParts {
    QObject* fileDialog = nullptr; // the QML FileDialog
    QObject* popup = nullptr;      // the dialog Qt draws, a child of the window
    QQuickItem* face = nullptr;    // the popup's own item, holding what it draws
    QQuickItem* formatBox = nullptr;
    QQuickItem* nameField = nullptr; // shown in save mode only
    QQuickItem* fileList = nullptr;
    QQuickItem* folderBar = nullptr;
    QQuickItem* buttonBox = nullptr;
    QQuickItem* acceptButton = nullptr;
};

// The parts of the FileDialog's open in-window dialog; all null when it has none open.
InWindowDialogParts openInWindowDialogParts(QObject* fileDialog);

// Shows the format row in the format box and lists the folder by it, as the user's pick in the box does.
void selectFormatRow(const InWindowDialogParts& parts, int row);
