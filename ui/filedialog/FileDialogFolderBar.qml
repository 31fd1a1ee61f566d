import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvolo 1.0

// The folder the file dialog lists, as the steps of its path from the root, each spelled as on disk and a
// button to that folder; before them the button that goes up one folder.
RowLayout {
    id: folderBar

    // A local path from the root.
    property string path: "/"
    // Every folder from the root down to `path`: its name (the root's "/") and its path.
    readonly property var steps: {
        const names = path.split("/").filter(name => name !== "")
        const list = [{ name: "/", path: "/" }]
        for (let i = 0; i < names.length; ++i)
            list.push({ name: names[i], path: "/" + names.slice(0, i + 1).join("/") })
        return list
    }

    signal folderPicked(string path)

    objectName: "fileDialogFolderBar"
    spacing: 4

    ToolButton {
        id: upButton

        objectName: "fileDialogUpButton"
        enabled: folderBar.steps.length > 1
        focusPolicy: Qt.TabFocus
        Layout.preferredWidth: 36
        Layout.preferredHeight: 36
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: qsTr("Up one folder")
        onClicked: folderBar.folderPicked(folderBar.steps[folderBar.steps.length - 2].path)

        contentItem: Item {
            FileDialogGlyph {
                anchors.centerIn: parent
                kind: "up"
                ink: upButton.enabled ? Style.textColor : Style.textSubtitle
            }
        }
    }

    ListView {
        id: stepList

        Layout.fillWidth: true
        Layout.preferredHeight: 36
        orientation: ListView.Horizontal
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentWidth > width
        model: folderBar.steps
        // The deepest folder stays in sight.
        onCountChanged: positionViewAtEnd()
        onWidthChanged: positionViewAtEnd()

        delegate: Row {
            id: step

            required property var modelData
            required property int index

            height: stepList.height

            Label {
                visible: step.index > 1
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                text: "/"
                color: Style.textColor
                font.family: roboto_regular.font.family
                font.pixelSize: 14
            }
            ToolButton {
                id: stepButton

                objectName: "fileDialogFolderStep"
                height: parent.height
                focusPolicy: Qt.NoFocus
                // Material buttons write their labels in capitals: folder names read as spelled.
                font.capitalization: Font.MixedCase
                font.family: step.index === stepList.count - 1 ? roboto_medium.font.family : roboto_regular.font.family
                font.pixelSize: 14
                text: step.modelData.name
                onClicked: folderBar.folderPicked(step.modelData.path)

                contentItem: Label {
                    text: stepButton.text
                    font: stepButton.font
                    color: Style.textColor
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
