import QtQuick
import Tarvolo 1.0

// One scene of the dashboard: its thumbnail, its file path and a trash icon that unloads it.
Rectangle {
    id: root

    required property string uuid
    required property string name
    required property bool active
    property int padding: 6
    // Counts the thumbnail's reloads: each gives the image a new address, so that it reads the provider again.
    property int thumbnailVersion: 0

    function reloadThumbnail() {
        ++thumbnailVersion
    }

    width: 300 + 2 * padding
    height: 400 + 2 * padding
    color: "#00000000"

    QtObject {
        id: bData
        property int borderWidth: 2
        property color colNormal: Style.borderInactiveColor
        property color colActive: Style.accentColor
        property color colHover: Style.highlightColor
    }

    Rectangle {
        id: contents
        width: 300
        height: 400
        anchors.centerIn: parent
        radius: 2
        color: faceArea.containsMouse ? bData.colHover : (root.active ? bData.colActive : bData.colNormal)

        Image {
            width: 300 - 2 * bData.borderWidth
            height: 400 - 2 * bData.borderWidth
            anchors.centerIn: parent
            // Never cached: the thumbnail may be made after a first look at it.
            cache: false
            fillMode: Image.PreserveAspectCrop
            source: "image://generatedImage/" + root.uuid + "/icon"
                    + (root.thumbnailVersion > 0 ? "?" + root.thumbnailVersion : "")
        }

        Rectangle {
            height: 40
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: bData.borderWidth
            color: Style.dashboardTextBackgroundColor

            Text {
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                // A file path, never markup.
                textFormat: Text.PlainText
                text: root.name
                font.family: roboto_medium.font.family
                font.weight: roboto_medium.font.weight
                font.pixelSize: 12
                font.hintingPreference: Font.PreferVerticalHinting
                color: Style.textColor
                elide: Text.ElideLeft
            }
        }

        MouseArea {
            id: faceArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: {
                renderer.switchScene(root.uuid)
                renderer.update()
                dashboard.hide()
            }
        }

        Rectangle {
            id: closebutton
            width: 24
            height: 24
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 8
            color: "transparent"

            Image {
                anchors.fill: parent
                fillMode: Image.PreserveAspectFit
                source: trashArea.containsMouse ? Style.deleteTrashLight : Style.deleteTrashDark

                MouseArea {
                    id: trashArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: {
                        renderer.unloadScene(root.uuid)
                        dashboard.hide()
                    }
                }
            }
        }
    }
}
