import QtQuick
import QtQuick.Dialogs
import Tarvolo 1.0

// The window's import or export file dialog: the desktop's own where Qt's platform theme makes one (the
// GTK file chooser, the desktop portal's), else the window's own InWindowFileDialog; only the one in use
// is made. Either way the window sees one contract: a title, open or save mode, name filters, the chosen
// filter's index, the file it opens on and the file chosen, accepted and rejected.
Item {
    id: modelFileDialog

    // The filter chosen in the dialog, by its place in `nameFilters`.
    component FilterChoice: QtObject {
        property int index: 0
    }

    property string title
    property int fileMode: FileDialog.OpenFile
    property string acceptLabel
    property var nameFilters: []
    // Before opening: the file the dialog opens on (empty: none). After an accept: the chosen file.
    property url selectedFile
    readonly property FilterChoice selectedNameFilter: FilterChoice {}
    readonly property bool inWindow: !renderer.usesDesktopFileDialogs()
    // On screen.
    readonly property bool opened: ownDialog ? ownDialog.visible : desktopDialog ? desktopDialog.visible : false
    // The one dialog made: the window's own or the desktop's.
    property InWindowFileDialog ownDialog: null
    property FileDialog desktopDialog: null

    signal accepted()
    signal rejected()

    function open() {
        if (ownDialog) {
            ownDialog.openOn(selectedFile, selectedNameFilter.index)
        } else if (desktopDialog) {
            if (String(selectedFile) !== "")
                desktopDialog.selectedFile = selectedFile
            desktopDialog.selectedNameFilter.index = selectedNameFilter.index
            desktopDialog.open()
        }
    }

    function close() {
        if (ownDialog)
            ownDialog.close()
        else if (desktopDialog)
            desktopDialog.close()
    }

    // The choice the dialog was accepted with, handed on.
    function takeChoice(file, filterIndex) {
        selectedFile = file
        selectedNameFilter.index = filterIndex
        accepted()
    }

    Loader {
        sourceComponent: modelFileDialog.inWindow ? ownDialogMaker : desktopDialogMaker
        onLoaded: {
            if (modelFileDialog.inWindow)
                modelFileDialog.ownDialog = item as InWindowFileDialog
            else
                modelFileDialog.desktopDialog = item as FileDialog
        }
    }

    Component {
        id: ownDialogMaker

        InWindowFileDialog {
            title: modelFileDialog.title
            saveMode: modelFileDialog.fileMode === FileDialog.SaveFile
            acceptLabel: modelFileDialog.acceptLabel
            nameFilters: modelFileDialog.nameFilters
            onAccepted: modelFileDialog.takeChoice(chosenUrl, filterIndex)
            onRejected: modelFileDialog.rejected()
        }
    }

    Component {
        id: desktopDialogMaker

        FileDialog {
            // The root gets its window only after it is complete, when the dialog has already looked for one.
            parentWindow: modelFileDialog.Window.window
            title: modelFileDialog.title
            fileMode: modelFileDialog.fileMode
            acceptLabel: modelFileDialog.acceptLabel
            nameFilters: modelFileDialog.nameFilters
            onAccepted: modelFileDialog.takeChoice(selectedFile, selectedNameFilter.index)
            onRejected: modelFileDialog.rejected()
        }
    }
}
