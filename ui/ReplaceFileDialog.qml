import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvolo 1.0

// Asks before an export replaces files that exist: the export runs only on "Replace". A popup: it takes
// the keys while open and leaves them with the window's content when it closes, so the window takes them
// back on `closed`; Escape or "Cancel" leaves every file as it is.
Dialog {
    id: replaceFileDialog

    // The export it asks about: the target file's path and the export format row.
    property string path: ""
    property int formatIndex: 0
    // The files that exist of those the export writes.
    property var existingFiles: []

    signal replaceConfirmed(string path, int formatIndex)

    function ask(targetPath, format, files) {
        path = targetPath
        formatIndex = format
        existingFiles = files
        open()
    }

    // A popup lies apart from the window's items and doesn't inherit their theme.
    Material.theme: Style.materialBase
    Material.accent: Style.accentColor
    anchors.centerIn: Overlay.overlay
    width: Math.min(560, parent ? parent.width - 48 : 560)
    modal: true
    // The window's modal veil, as behind its other dialogs.
    Overlay.modal: Rectangle {
        color: Style.dimmColor
    }
    closePolicy: Popup.CloseOnEscape
    title: qsTr("Replace existing files?")

    Label {
        width: parent.width
        wrapMode: Text.Wrap
        font.family: roboto_regular.font.family
        font.pixelSize: 14
        text: (replaceFileDialog.existingFiles.length === 1
               ? qsTr("This file exists already and will be replaced:")
               : qsTr("These files exist already and will be replaced:"))
              + "\n\n" + replaceFileDialog.existingFiles.join("\n")
    }

    footer: Row {
        padding: 8
        spacing: 8
        layoutDirection: Qt.RightToLeft

        Button {
            objectName: "keepButton"
            text: qsTr("Cancel")
            flat: true
            onClicked: replaceFileDialog.reject()
        }
        Button {
            objectName: "replaceButton"
            text: qsTr("Replace")
            flat: true
            onClicked: replaceFileDialog.accept()
        }
    }

    onAccepted: replaceConfirmed(path, formatIndex)
}
