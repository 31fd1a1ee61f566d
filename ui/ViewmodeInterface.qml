import QtQuick
import Tarvolo 1.0

// The switch between the 3D view and the UV view, left of the channel list. It shows the mode the core last
// reported (setState) and on a click asks the core to switch; the core answers with viewModeChanged.
Rectangle {
    id: vmiRoot

    property bool isGeoMode: true

    function setState(isNewModeGeo) {
        isGeoMode = isNewModeGeo
    }

    width: 53
    height: 28
    anchors.right: uvChannelList.left
    anchors.rightMargin: 12
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.bottomMargin: 12
    color: "#00000000"

    Rectangle {
        id: vmiArea

        readonly property color bgDefault: Style.uvToggleDefault
        readonly property color bgHover: Style.uvToggleHover
        readonly property real activeOpacity: 1.0
        readonly property real inactiveOpacity: 0.3
        property bool isHover: false

        width: vmiRoot.width
        height: vmiRoot.height
        x: 0
        // Three times (height + bottom margin): out of sight until late in the slide-in.
        y: 120
        radius: 3
        color: isHover ? bgHover : bgDefault

        Image {
            id: geoButton
            width: 20
            height: 20
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            sourceSize.width: 20
            sourceSize.height: 20
            source: Style.iconDisplayObject
            opacity: vmiRoot.isGeoMode ? vmiArea.activeOpacity : vmiArea.inactiveOpacity
        }

        Image {
            id: uvButton
            width: 18
            height: 18
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            sourceSize.width: 18
            sourceSize.height: 18
            source: Style.iconDisplayUV
            opacity: vmiRoot.isGeoMode ? vmiArea.inactiveOpacity : vmiArea.activeOpacity
        }

        Hint {
            id: tooltip
            y: -42
            label: qsTr("Toggle view mode")
        }

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton
            cursorShape: Qt.PointingHandCursor
            onEntered: {
                vmiArea.isHover = true
                tooltip.visible = true
            }
            onExited: {
                vmiArea.isHover = false
                tooltip.visible = false
            }
            onClicked: renderer.toggleActiveViewMode()
        }

        PropertyAnimation {
            id: vmiFadeIn
            target: vmiArea
            property: "y"
            to: 0
            duration: 750
            easing.type: Easing.InOutQuad
        }

        Component.onCompleted: vmiFadeIn.start()
    }
}
