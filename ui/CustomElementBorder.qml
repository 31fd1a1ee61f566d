import QtQuick

// A frame around the parent: lies behind it and reaches borderWidth beyond each of its edges.
Rectangle {
    property int borderWidth: 1
    property color borderColor: "#ffffffff"

    z: -1
    anchors.fill: parent
    anchors.margins: -borderWidth
    color: borderColor
}
