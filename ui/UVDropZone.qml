import QtQuick
import Tarvolo 1.0

// One drop zone of a UV channel tile's preview: takes only channel drags and shows its dark overlay with
// icon and label while such a drag hovers over it.
DropArea {
    id: zone

    property string overlayName: ""
    property string icon: ""
    property string label: ""

    // The drag's source item, from which the tile reads the dragged channel.
    signal droppedFrom(var source)

    keys: ["text/UVDrop"]
    onDropped: drop => {
        drop.accept(Qt.CopyAction)
        zone.droppedFrom(drop.source)
    }

    Rectangle {
        objectName: zone.overlayName
        anchors.fill: parent
        color: "#7D000000"
        visible: zone.containsDrag

        Image {
            width: 24
            height: 24
            y: 18
            anchors.horizontalCenter: parent.horizontalCenter
            source: zone.icon
        }

        Text {
            y: 44
            anchors.horizontalCenter: parent.horizontalCenter
            text: zone.label
            color: Style.buttonTextColor
            font.family: roboto_medium.name
            font.weight: Font.Medium
            font.pixelSize: 12
        }
    }
}
