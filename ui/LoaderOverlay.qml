import QtQuick
import QtQuick.Controls

// A dark veil with a busy indicator while a file loads: takes clicks and hover from everything beneath,
// but neither the keyboard focus nor file drops.
Rectangle {
    id: loaderRoot

    property bool running: false

    anchors.fill: parent
    color: "#80000000"
    visible: running

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: loaderRoot.running
    }
}
