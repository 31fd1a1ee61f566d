import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvolo 1.0

// Asks before an export replaces files that exist: the export runs only on "Replace". A popup: it takes
// the keys while open, on "Cancel" first; Tab moves between the answers, Return or Space presses the one
// that has the keys, Escape cancels. When it closes it leaves the keys with the window's content, so the
// window takes them back on `closed`; Escape or "Cancel" leaves every file as it is.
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
    // Shown and gone at once: the keys are on "Cancel" from the first moment, so that a Return typed right
    // after the export's replaces nothing, and a fading question would still hold the pointer's first
    // click after it.
    enter: null
    exit: null
    closePolicy: Popup.CloseOnEscape
    focus: true
    title: qsTr("Replace existing files?")
    // The safe answer has the keys, so that a Return typed too soon replaces nothing; it shows that it has
    // them as after a Tab.
    onOpened: keepButton.forceActiveFocus(Qt.TabFocusReason)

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
            id: keepButton

            objectName: "keepButton"
            text: qsTr("Cancel")
            flat: true
            KeyNavigation.tab: replaceButton
            KeyNavigation.backtab: replaceButton
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: replaceFileDialog.reject()
        }
        Button {
            id: replaceButton

            objectName: "replaceButton"
            text: qsTr("Replace")
            flat: true
            KeyNavigation.tab: keepButton
            KeyNavigation.backtab: keepButton
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: replaceFileDialog.accept()
        }
    }

    onAccepted: replaceConfirmed(path, formatIndex)
}
