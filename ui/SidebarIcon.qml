import QtQuick
import Tarvolo 1.0

// One entry of the sidebar: an icon with a hover fill and a tool tip. A left click reports the entry's
// option through the bar it is declared in.
Rectangle {
    id: root

    property int optionID: -1
    property string label: ""
    property alias source: picture.source
    property bool isFirst: false

    // As wide as the bar's column, so it is centred in it.
    width: parent ? parent.width : 64
    height: 60
    color: "#00000000"

    Image {
        id: picture
        y: 18
        width: 24
        height: 24
        anchors.horizontalCenter: parent.horizontalCenter
        sourceSize.width: 24
        sourceSize.height: 24
        fillMode: Image.PreserveAspectFit
    }

    Rectangle {
        id: separator
        width: parent.width
        height: 1
        color: Style.separatorColor
        visible: !root.isFirst
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        onEntered: {
            animHoverOut.stop()
            animHoverIn.start()
            iconTooltip.visible = true
        }
        onExited: {
            animHoverIn.stop()
            animHoverOut.start()
            iconTooltip.visible = false
        }
        onClicked: menu_left.optionSelected(root.optionID)
    }

    Hint {
        id: iconTooltip
        x: 70
        y: 16
        label: root.label
    }

    // No `from`: each fade starts at the colour the entry has at that moment.
    ColorAnimation {
        id: animHoverIn
        target: root
        property: "color"
        to: Style.highlightSwitch
        duration: 240
        easing.type: Easing.OutQuart
    }

    ColorAnimation {
        id: animHoverOut
        target: root
        property: "color"
        to: "#00000000"
        duration: 600
        easing.type: Easing.OutQuart
    }
}
