import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Qt.labs.folderlistmodel
import Tarvolo 1.0

// The sub-folders of the listed folder and its files that match the patterns (in any case), folders
// first, each name as spelled on disk. A click on a file names it; a double click, or Return on the
// current row, opens a folder or chooses a file; Backspace goes up one folder. Typed letters do nothing
// here: names are typed into the dialog's name field.
ListView {
    id: fileList

    // A local path from the root.
    property string folder: "/"
    property var patterns: ["*"]
    readonly property bool listing: folderModel.status !== FolderListModel.Ready

    signal fileNamed(string name)
    signal fileChosen(string path)
    signal folderOpened(string path)
    signal upAsked()

    function sizeText(bytes) {
        if (bytes < 1024)
            return qsTr("%1 bytes").arg(bytes)
        const units = ["KB", "MB", "GB", "TB"]
        let size = bytes / 1024
        let unit = 0
        while (size >= 1024 && unit < units.length - 1) {
            size /= 1024
            ++unit
        }
        return size.toFixed(size < 10 ? 1 : 0) + " " + units[unit]
    }

    // The user moved to a row: a file's name goes to the name field.
    function moveTo(row) {
        if (row < 0 || row >= count)
            return
        currentIndex = row
        positionViewAtIndex(row, ListView.Contain)
        if (!folderModel.get(row, "fileIsDir"))
            fileNamed(folderModel.get(row, "fileName"))
    }

    function openRow(row) {
        if (row < 0 || row >= count)
            return
        const path = folderModel.get(row, "filePath")
        if (folderModel.get(row, "fileIsDir"))
            folderOpened(path)
        else
            fileChosen(path)
    }

    objectName: "fileDialogList"
    clip: true
    activeFocusOnTab: true
    // Up and Down move through the rows by the handlers below, which name the file they reach.
    keyNavigationEnabled: false
    highlightMoveDuration: 0
    currentIndex: -1
    boundsBehavior: Flickable.StopAtBounds
    // A folder is listed with no row chosen: only the user's own pick names a file.
    onCountChanged: if (!activeFocus) currentIndex = -1
    Keys.onUpPressed: moveTo(Math.max(currentIndex - 1, 0))
    Keys.onDownPressed: moveTo(Math.min(currentIndex + 1, count - 1))
    Keys.onReturnPressed: openRow(currentIndex)
    Keys.onEnterPressed: openRow(currentIndex)
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Backspace) {
            upAsked()
            event.accepted = true
        }
    }

    ScrollBar.vertical: ScrollBar {}

    model: FolderListModel {
        id: folderModel

        // The window's file URL of a path: every character of a name is its own.
        folder: root.fileUrl(fileList.folder)
        nameFilters: fileList.patterns
        caseSensitive: false
        showDirsFirst: true
        showDotAndDotDot: false
        showHidden: false
        sortCaseSensitive: false
    }

    delegate: Rectangle {
        id: row

        required property int index
        required property string fileName
        required property string filePath
        required property bool fileIsDir
        required property var fileSize
        required property var fileModified

        objectName: "fileDialogRow"
        width: fileList.width
        height: 32
        color: ListView.isCurrentItem ? Style.selection : rowMouse.containsMouse ? Style.comboBGHoverColor : "transparent"

        FileDialogGlyph {
            id: glyph

            x: 10
            anchors.verticalCenter: parent.verticalCenter
            kind: row.fileIsDir ? "folder" : "file"
        }
        Label {
            anchors.left: glyph.right
            anchors.leftMargin: 10
            anchors.right: sizeLabel.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: row.fileName
            elide: Text.ElideMiddle
            color: Style.textColor
            font.family: roboto_regular.font.family
            font.pixelSize: 13
        }
        Label {
            id: sizeLabel

            anchors.right: dateLabel.left
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 72
            horizontalAlignment: Text.AlignRight
            text: row.fileIsDir ? "" : fileList.sizeText(row.fileSize)
            color: Style.textColor
            font.family: roboto_regular.font.family
            font.pixelSize: 12
        }
        Label {
            id: dateLabel

            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 116
            text: Qt.formatDateTime(row.fileModified, "yyyy-MM-dd hh:mm")
            color: Style.textColor
            font.family: roboto_regular.font.family
            font.pixelSize: 12
        }
        MouseArea {
            id: rowMouse

            anchors.fill: parent
            hoverEnabled: true
            onClicked: {
                fileList.forceActiveFocus(Qt.MouseFocusReason)
                fileList.moveTo(row.index)
            }
            onDoubleClicked: fileList.openRow(row.index)
        }
    }
}
