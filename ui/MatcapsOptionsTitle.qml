import QtQuick
import Tarvolo 1.0

// The title block at the left of a footer row.
Rectangle {
    property string title: ""
    property string subtitle: ""

    color: "transparent"
    width: 100
    height: parent.height
    anchors.left: parent.left
    anchors.leftMargin: 16

    Text {
        id: titleText
        y: 6
        font.family: roboto_medium.name
        font.pixelSize: 14
        color: Style.textColor
        text: parent.title
    }
    Text {
        anchors.top: titleText.bottom
        font.family: roboto_regular.name
        font.pixelSize: 10
        color: Style.textSubtitle
        text: parent.subtitle
    }
}
