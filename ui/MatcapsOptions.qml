import QtQuick
import Tarvolo 1.0

// The footer under the looks grid: the active (or hovered) look's name, the checker tiling buttons and the
// matcap orientation dial. It keeps no copy of the viewport's tiling or rotation.
Rectangle {
    id: matcapOptions
    property string currentLook: ""
    property string activeLook: ""
    property bool showActive: true
    readonly property int headerHeight: 6
    readonly property int footerHeight: 9

    height: 96
    anchors.left: parent.left
    anchors.right: parent.right
    anchors.top: parent.bottom
    gradient: PanelGradient {}

    // Clicks and wheel turns on the free space stay here: they neither close the menu nor reach the viewport.
    MouseArea {
        anchors.fill: parent
        onClicked: {}
        onWheel: {}
    }

    Rectangle {
        id: look
        color: "#00000000"
        anchors.left: parent.left
        anchors.right: matcapOrientation.left
        anchors.top: parent.top
        anchors.topMargin: matcapOptions.headerHeight
        height: (96 - matcapOptions.headerHeight - matcapOptions.footerHeight) / 2

        MatcapsOptionsTitle {
            id: titleLook
            title: qsTr("Look:")
            subtitle: qsTr("Current MatCap")
        }
        Text {
            objectName: "lookName"
            y: 12
            anchors.top: parent.top
            anchors.topMargin: 8
            anchors.left: titleLook.right
            font.family: roboto_medium.name
            font.pixelSize: 14
            text: matcapOptions.showActive ? matcapOptions.activeLook : matcapOptions.currentLook
            color: matcapOptions.showActive ? Style.textColor : Style.textSubtitle
        }
    }

    Rectangle {
        id: tiling
        color: "#00000000"
        anchors.left: parent.left
        anchors.right: matcapOrientation.left
        anchors.bottom: parent.bottom
        anchors.bottomMargin: matcapOptions.footerHeight
        height: (96 - matcapOptions.headerHeight - matcapOptions.footerHeight) / 2

        MatcapsOptionsTitle {
            id: titleTiling
            title: qsTr("Tiling:")
            subtitle: qsTr("Checker Tiling")
        }
        Rectangle {
            color: "transparent"
            height: parent.height
            anchors.top: parent.top
            anchors.topMargin: 10
            anchors.left: titleTiling.right
            anchors.right: parent.right
            Row {
                anchors.fill: parent
                spacing: 4
                MatcapsTileButton { objectName: "tiling1"; tiling: 1.0 }
                MatcapsTileButton { objectName: "tiling4"; tiling: 4.0 }
                MatcapsTileButton { objectName: "tiling16"; tiling: 16.0 }
                MatcapsTileButton { objectName: "tiling32"; tiling: 32.0 }
            }
        }
    }

    Rectangle {
        id: matcapOrientation
        color: "transparent"
        width: parent.height
        height: parent.height
        anchors.top: parent.top
        anchors.right: parent.right
        MatcapsOrientationDial { objectName: "orientationDial" }
    }
}
