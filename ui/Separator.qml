import QtQuick
import Tarvolo 1.0

// A thin line across its parent; the placer fixes its position across the line.
Rectangle {
    property bool isHorizontal: true
    property int borderWidth: 1
    property color borderColor: Style.separatorColor

    width: borderWidth
    height: borderWidth
    color: borderColor
    anchors.left: isHorizontal ? parent.left : undefined
    anchors.right: isHorizontal ? parent.right : undefined
    anchors.top: isHorizontal ? undefined : parent.top
    anchors.bottom: isHorizontal ? undefined : parent.bottom
}
