import QtQuick
import Tarvolo 1.0

// One UV channel of the selection: its name (editable), select-modified and clear buttons, and a preview of
// its UV layout that switches to the channel on a click and is the handle and target of channel drags.
Rectangle {
    id: root

    required property int channel
    required property bool active
    required property string name
    required property bool nameMismatch
    required property bool nameEditable
    property bool isThumbnailHover: false
    property bool isLabelHover: false
    readonly property real imageSize: 144
    readonly property real opacityNormal: 0.3
    readonly property real opacityHover: 1.0
    property string preview: ""
    // The user typed into the name field since the last names arrived.
    property bool nameTyped: false

    readonly property string noScene: "00000000-0000-0000-0000-000000000000"
    readonly property string mixedMarker: "#►multiple◄#"

    function updateIcon(sceneId) {
        uvImage.source = sceneId === noScene
                ? "" : "image://generatedImage/" + sceneId + "/" + channel + "?" + Math.random()
    }

    function updateChannelName(newName, editable) {
        nameMismatch = newName === mixedMarker
        nameEditable = editable
        name = nameMismatch ? qsTr("Multiple Names") : newName
        nameEdit.text = name
        // Whatever was typed belongs to the old selection: drop it before the edit ends below.
        nameTyped = false
        if (nameEdit.activeFocus) {
            nameEditable = false
            nameArea.forceActiveFocus()
        }
    }

    function updateExternalHighlight(enable) {
        if (enable) {
            animHoverOut.stop()
            animHoverIn.start()
        } else {
            animHoverOut.start()
            animHoverIn.stop()
        }
    }

    function finishNameEdit() {
        if (nameEdit.activeFocus)
            nameArea.forceActiveFocus()
        // Only a name the user typed goes back: an untouched "Multiple Names" must not become every
        // object's name.
        if (!nameTyped || nameEdit.text === name)
            return
        nameTyped = false
        renderer.updateUVName(channel, nameEdit.text)
        name = nameEdit.text
        nameMismatch = false
    }

    // The source channel of a channel drag: the tile three levels above the dragged preview, or none for a
    // drag that comes from elsewhere.
    function dragSourceChannel(source) {
        const tile = source && source.parent && source.parent.parent ? source.parent.parent.parent : null
        return tile && typeof tile.channel === "number" ? tile.channel : -1
    }

    function dropOnZone(zone, source) {
        const from = dragSourceChannel(source)
        if (from < 0)
            return
        if (zone === "swap")
            renderer.swapUV(from, channel)
        else if (zone === "copy")
            renderer.copyUV(from, channel)
        else if (renderer.quickPack(from, channel))
            unwrapMenu.quickPackStarted()
    }

    width: 216
    height: tileColumn.height
    color: Style.uvSidebarBackgroundColor

    Column {
        id: tileColumn
        width: root.width

        Separator {}

        Rectangle {
            width: 216
            height: nameArea.height
            color: root.isLabelHover || nameEdit.activeFocus ? Style.dimmColor : "#00000000"

            Rectangle {
                id: nameArea
                objectName: "nameArea"
                property bool isHover: false
                width: 149
                height: 38
                color: root.nameMismatch ? Style.mixedValueColor : "#00000000"
                opacity: isHover || root.active ? root.opacityHover : root.opacityNormal

                TextInput {
                    id: nameEdit
                    objectName: "nameEdit"
                    anchors.fill: parent
                    anchors.topMargin: 9
                    anchors.leftMargin: 12
                    color: Style.textColor
                    font.family: roboto_medium.name
                    font.weight: Font.Medium
                    font.pixelSize: 14
                    text: root.name
                    onTextEdited: root.nameTyped = true
                    onEditingFinished: root.finishNameEdit()
                }

                MouseArea {
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.LeftButton
                    cursorShape: containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onEntered: {
                        root.isLabelHover = true
                        nameArea.isHover = true
                    }
                    onExited: {
                        root.isLabelHover = false
                        nameArea.isHover = false
                    }
                    onClicked: {
                        if (root.nameEditable)
                            nameEdit.forceActiveFocus()
                    }
                }
            }

            Image {
                id: deleteArea
                objectName: "deleteArea"
                property bool isHover: false
                width: 24
                height: 24
                anchors.top: parent.top
                anchors.topMargin: 7
                anchors.right: parent.right
                anchors.rightMargin: 7
                source: Style.deleteTrashDark
                opacity: isHover || root.active ? root.opacityHover : root.opacityNormal

                MouseArea {
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.LeftButton
                    cursorShape: containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onEntered: deleteArea.isHover = true
                    onExited: deleteArea.isHover = false
                    onClicked: renderer.removeUVMap(root.channel)
                }
            }

            Image {
                id: selectModifiedArea
                objectName: "selectModifiedArea"
                property bool isHover: false
                width: 24
                height: 24
                anchors.top: parent.top
                anchors.topMargin: 7
                anchors.right: deleteArea.left
                anchors.rightMargin: 7
                source: Style.iconSelect
                opacity: isHover || root.active ? root.opacityHover : root.opacityNormal

                MouseArea {
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.LeftButton
                    cursorShape: containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onEntered: selectModifiedArea.isHover = true
                    onExited: selectModifiedArea.isHover = false
                    onClicked: {
                        signaling.selectModified(root.channel)
                        renderer.requestSynchronize()
                        // The core announces only the viewport's selections: the panel and the names
                        // follow this one here.
                        unwrapMenu.updateSettings()
                        channelList.updateChannelNames(renderer.getUVNames())
                    }
                }
            }
        }

        Separator {}

        // Drag sources are found as the tile three parents above the preview: keep this nesting.
        Rectangle {
            id: previewAreaContainer
            readonly property color bgDefault: "#20000000"
            readonly property color bgHover: Style.highlightSwitch
            width: root.imageSize + 70
            height: root.imageSize + 30
            color: "#00000000"

            Rectangle {
                id: previewArea
                objectName: "previewArea"
                width: root.imageSize
                height: root.imageSize
                anchors.centerIn: parent
                border.color: "#22808080"
                color: previewAreaContainer.bgDefault

                Drag.dragType: Drag.Automatic
                Drag.mimeData: { "text/UVDrop": "" }
                Drag.keys: ["text/UVDrop"]
                Drag.hotSpot.x: -12
                Drag.hotSpot.y: 0

                MouseArea {
                    id: dragArea
                    objectName: "dragArea"
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.LeftButton
                    cursorShape: containsMouse ? Qt.OpenHandCursor : Qt.ArrowCursor
                    drag.target: previewArea
                    onEntered: {
                        animHoverOut.stop()
                        animHoverIn.start()
                        root.isThumbnailHover = true
                        previewArea.grabToImage(result => root.preview = result.url,
                                                Qt.size(root.imageSize / 2, root.imageSize / 2))
                    }
                    onExited: {
                        animHoverIn.stop()
                        animHoverOut.start()
                        root.isThumbnailHover = false
                    }
                    onClicked: channelList.switchToChannel(root.channel)
                    // Set, not bound: the platform drag clears the attached drag's state itself when it ends.
                    drag.onActiveChanged: {
                        if (drag.active) {
                            previewArea.Drag.imageSource = root.preview
                            previewArea.Drag.active = true
                        } else {
                            previewArea.Drag.drop()
                        }
                    }
                }

                Image {
                    id: uvImage
                    objectName: "uvImage"
                    z: 1
                    anchors.fill: parent
                    fillMode: Image.PreserveAspectCrop
                    opacity: root.active || root.isThumbnailHover || nameEdit.activeFocus
                             ? root.opacityHover : root.opacityNormal
                }
            }

            // The drop zones lie over the preview, not inside it: a drag never reaches drop areas inside its
            // own source item, and a tile takes drops of its own channel too.
            Item {
                objectName: "dropZones"
                anchors.fill: previewArea
                z: 2

                UVDropZone {
                    objectName: "swapZone"
                    overlayName: "splitSwap"
                    anchors.top: parent.top
                    anchors.topMargin: 1
                    anchors.left: parent.left
                    width: parent.width / 2 - 1
                    height: parent.height / 2 - 1
                    icon: Style.iconSwap
                    label: qsTr("Swap")
                    onDroppedFrom: source => root.dropOnZone("swap", source)
                }

                UVDropZone {
                    objectName: "copyZone"
                    overlayName: "splitCopy"
                    anchors.top: parent.top
                    anchors.topMargin: 1
                    anchors.right: parent.right
                    width: parent.width / 2 - 1
                    height: parent.height / 2 - 1
                    icon: Style.iconCopy
                    label: qsTr("Copy")
                    onDroppedFrom: source => root.dropOnZone("copy", source)
                }

                UVDropZone {
                    objectName: "packZone"
                    overlayName: "splitPack"
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 1
                    anchors.right: parent.right
                    width: parent.width - 2
                    height: parent.height / 2 - 1
                    icon: Style.iconQuickPack
                    label: qsTr("Quick Pack")
                    onDroppedFrom: source => root.dropOnZone("pack", source)
                }
            }

            ColorAnimation {
                id: animHoverIn
                target: previewArea
                property: "color"
                to: previewAreaContainer.bgHover
                duration: 240
                easing.type: Easing.OutQuart
            }

            ColorAnimation {
                id: animHoverOut
                target: previewArea
                property: "color"
                to: previewAreaContainer.bgDefault
                duration: 600
                easing.type: Easing.OutQuart
            }
        }
    }
}
