import QtQuick
import Tarvolo 1.0

// A section title line. `subtitle` is accepted and not shown.
Rectangle {
    id: root

    property int paddingLeft: 16
    property string title: "Title"
    property string subtitle: "Subtitle"

    width: parent ? parent.width : 0
    height: titleText.height
    color: "#00000000"

    Text {
        id: titleText

        x: 0
        y: 0
        leftPadding: root.paddingLeft
        topPadding: 6
        bottomPadding: 4
        text: root.title
        color: Style.textSubtitle
        font.family: roboto_medium.font.family
        font.weight: roboto_medium.font.weight
        font.pixelSize: 12
    }
}
