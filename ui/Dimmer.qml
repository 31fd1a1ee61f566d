import QtQuick
import Tarvolo 1.0

// Translucent cover over a panel that takes left clicks and hover, so the controls beneath stay still.
// Placers keep a strip at the top uncovered with anchors.topMargin and show it through `visible`.
Rectangle {
    visible: false
    anchors.fill: parent
    z: 3
    color: Style.dimOverlayColor
    radius: 4

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
    }
}
