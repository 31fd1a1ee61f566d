import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvolo 1.0

// The file dialog the window draws where the desktop offers none: the folder bar, the folder's files, a
// name field and the format box, all in the window's theme. The keys start in the name field, which takes
// a file name or a path (from the root, or below the listed folder): Return opens a folder it names and
// accepts a file. A typed name is a file name, taken as typed. In save mode a format picked in the box
// gives the name that format's extension, and an export format's extension typed into the name picks that
// format. The dialog only chooses: the window decides what the chosen file is for.
Dialog {
    id: fileDialog

    property bool saveMode: false
    property string acceptLabel: qsTr("Open")
    // The window's filters (patterns of any case, as the desktop's choosers take them) and the chosen one.
    property var nameFilters: []
    property int filterIndex: 0
    // The listed folder, a local path from the root.
    property string folder: renderer.fileDialogStartFolder()
    // The name offered at the opening, which a typed folder path gives back when the folder opens.
    property string offeredName: ""
    // After an accept: the chosen file as a file URL.
    property string chosenUrl: ""
    // Why Return did nothing with the typed text.
    property string note: ""

    // Opens the dialog on a file (its URL; empty: the folder shown last, no name) with a filter chosen.
    function openOn(fileUrl, filter) {
        filterIndex = Math.max(0, Math.min(filter, nameFilters.length - 1))
        formatBox.currentIndex = filterIndex
        const path = localPath(fileUrl)
        if (path !== "") {
            const slash = path.lastIndexOf("/")
            showFolder(slash > 0 ? path.substring(0, slash) : "/")
            offeredName = path.substring(slash + 1)
        } else {
            offeredName = ""
        }
        nameField.text = offeredName
        note = ""
        chosenUrl = ""
        // The keys are in the name field from the first moment, the base name (or the whole text)
        // selected, so that a name typed straight after the shortcut replaces it.
        nameField.focus = true
        if (saveMode)
            selectBaseName()
        else
            nameField.selectAll()
        open()
    }

    // The local path of a file URL; empty for any other text.
    function localPath(url) {
        const text = String(url)
        if (!text.startsWith("file://"))
            return ""
        try {
            return decodeURIComponent(text.substring("file://".length))
        } catch (error) {
            return ""
        }
    }

    function showFolder(path) {
        folder = path
        note = ""
    }

    // Selects the base name, so that typing replaces it and keeps the extension.
    function selectBaseName() {
        const name = nameField.text
        const dot = name.lastIndexOf(".")
        nameField.select(0, dot > 0 ? dot : name.length)
    }

    // A format picked in the box: the name takes its extension and keeps its base and selection.
    function pickFormat(row) {
        filterIndex = row
        if (!saveMode || nameField.text === "")
            return
        const dot = nameField.text.lastIndexOf(".")
        const baseSelected = nameField.selectionStart === 0 && nameField.selectionEnd === (dot > 0 ? dot : nameField.text.length)
        nameField.text = renderer.nameWithExportFormat(nameField.text, row)
        if (baseSelected)
            selectBaseName()
    }

    // A typed name whose extension is an export format's picks that format.
    function followTypedName() {
        if (!saveMode)
            return
        const named = renderer.exportFormatOfName(nameField.text, filterIndex)
        if (named >= 0 && named !== filterIndex)
            filterIndex = named
    }

    // The user named a file in the list: its name goes to the name field.
    function nameFile(name) {
        nameField.text = name
        followTypedName()
        note = ""
    }

    // A path from the root, as the list and the name field give it.
    function choose(path) {
        chosenUrl = root.fileUrl(path)
        accept()
    }

    // Return in the name field or on the closed box, and the accept button: what the field names.
    function acceptTyped() {
        const typed = nameField.text
        if (typed.trim() === "")
            return
        const target = renderer.fileDialogTarget(folder, typed)
        if (target.isFolder) {
            showFolder(target.path)
            nameField.text = saveMode ? offeredName : ""
            if (saveMode)
                selectBaseName()
        } else if (typed.endsWith("/")) {
            note = qsTr("There is no folder %1").arg(target.path)
        } else if (!saveMode && !target.isFile) {
            note = qsTr("There is no file %1").arg(target.path)
        } else {
            choose(target.path)
        }
    }

    // Ctrl+L: the whole path of what the field names, selected, to be typed over.
    function editLocation() {
        const typed = nameField.text
        const base = folder === "/" ? "/" : folder + "/"
        nameField.text = typed.startsWith("/") ? typed : base + typed
        nameField.forceActiveFocus(Qt.ShortcutFocusReason)
        nameField.selectAll()
    }

    objectName: "inWindowFileDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(860, parent ? parent.width - 48 : 860)
    height: Math.min(640, parent ? parent.height - 48 : 640)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 16
    topPadding: 8
    // A popup takes no theme from the items it opens from: the window's theme is set here.
    Material.theme: Style.materialBase
    Material.accent: Style.accentColor
    Overlay.modal: Rectangle {
        color: Style.dimmColor
    }
    // Shown and gone at once, as the desktop's dialogs are: a fading dialog would still hold the pointer's
    // first click after it.
    enter: null
    exit: null
    // The box shows the chosen filter, whoever chose it (the window, a pick, a typed extension).
    onFilterIndexChanged: formatBox.currentIndex = filterIndex

    background: Rectangle {
        radius: 8
        gradient: PanelGradient {}
        border.color: Style.comboBorderColor
    }

    header: Label {
        objectName: "fileDialogTitle"
        leftPadding: 16
        topPadding: 16
        bottomPadding: 4
        text: fileDialog.title
        color: Style.textColor
        font.family: roboto_medium.font.family
        font.pixelSize: 18
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8
        // Keys the focused part leaves: Ctrl+L, Alt+Up, and Escape for a list opened by a click.
        Keys.onPressed: event => {
            if (event.key === Qt.Key_L && event.modifiers === Qt.ControlModifier) {
                fileDialog.editLocation()
                event.accepted = true
            } else if (event.key === Qt.Key_Up && event.modifiers === Qt.AltModifier) {
                folderBar.folderPicked(folderBar.steps.length > 1 ? folderBar.steps[folderBar.steps.length - 2].path : "/")
                event.accepted = true
            } else if (event.key === Qt.Key_Escape && formatBox.popup.visible) {
                formatBox.popup.close()
                event.accepted = true
            }
        }

        FileDialogFolderBar {
            id: folderBar

            Layout.fillWidth: true
            path: fileDialog.folder
            onFolderPicked: path => fileDialog.showFolder(path)
        }

        Rectangle {
            objectName: "fileDialogListFrame"
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: Style.comboBGColor
            border.color: Style.comboBorderColor
            radius: 4

            FileDialogList {
                id: fileList

                anchors.fill: parent
                anchors.margins: 1
                folder: fileDialog.folder
                patterns: renderer.nameFilterPatterns(fileDialog.nameFilters[fileDialog.filterIndex] ?? "")
                KeyNavigation.tab: nameField
                KeyNavigation.backtab: cancelButton
                onFileNamed: name => fileDialog.nameFile(name)
                onFileChosen: path => fileDialog.choose(path)
                onFolderOpened: path => fileDialog.showFolder(path)
                onUpAsked: folderBar.folderPicked(folderBar.steps.length > 1 ? folderBar.steps[folderBar.steps.length - 2].path : "/")
            }
        }

        GridLayout {
            Layout.fillWidth: true
            columns: 2
            columnSpacing: 12
            rowSpacing: 4

            Label {
                text: fileDialog.saveMode ? qsTr("File name") : qsTr("File name or path")
                color: Style.textColor
                font.family: roboto_regular.font.family
                font.pixelSize: 13
            }
            TextField {
                id: nameField

                objectName: "fileDialogNameField"
                Layout.fillWidth: true
                focus: true
                selectByMouse: true
                color: Style.textColor
                selectionColor: Style.accentColor
                selectedTextColor: "#ffffff"
                font.family: roboto_regular.font.family
                font.pixelSize: 14
                KeyNavigation.tab: formatBox
                KeyNavigation.backtab: fileList
                onTextEdited: {
                    fileDialog.note = ""
                    fileDialog.followTypedName()
                }
                onAccepted: fileDialog.acceptTyped()
            }

            Label {
                text: qsTr("Format")
                color: Style.textColor
                font.family: roboto_regular.font.family
                font.pixelSize: 13
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                FileDialogFormatBox {
                    id: formatBox

                    Layout.fillWidth: true
                    labels: fileDialog.nameFilters.map(filter => renderer.readableNameFilter(filter))
                    KeyNavigation.tab: acceptButton
                    KeyNavigation.backtab: nameField
                    onActivated: index => fileDialog.pickFormat(index)
                    onReturnPressed: fileDialog.acceptTyped()
                }
                Button {
                    id: cancelButton

                    objectName: "fileDialogCancelButton"
                    text: qsTr("Cancel")
                    flat: true
                    KeyNavigation.tab: fileList
                    KeyNavigation.backtab: acceptButton
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    onClicked: fileDialog.reject()
                }
                Button {
                    id: acceptButton

                    objectName: "fileDialogAcceptButton"
                    text: fileDialog.acceptLabel
                    flat: true
                    enabled: nameField.text.trim() !== ""
                    KeyNavigation.tab: cancelButton
                    KeyNavigation.backtab: formatBox
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    onClicked: fileDialog.acceptTyped()
                }
            }
        }

        Label {
            objectName: "fileDialogNote"
            Layout.fillWidth: true
            visible: fileDialog.note !== ""
            text: fileDialog.note
            wrapMode: Text.Wrap
            color: Style.messageError
            font.family: roboto_regular.font.family
            font.pixelSize: 13
        }
    }
}
