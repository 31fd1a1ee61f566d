import QtQuick

// A UV channel tile as the channel list builds it: the dragged preview area lies three levels below the tile.
Item {
    id: tile

    property int channel: 0
    readonly property alias preview: previewArea

    // Drags the preview onto a point of `target` and drops it there; the drop's result.
    function dropOn(target, x, y) {
        previewArea.x = 0
        previewArea.y = 0
        previewArea.Drag.active = true
        const point = target.mapToItem(previewArea.parent, x, y)
        previewArea.x = point.x - 10
        previewArea.y = point.y - 10
        const result = previewArea.Drag.drop()
        previewArea.Drag.active = false
        return result
    }

    width: 60
    height: 60

    Item {
        anchors.fill: parent
        Item {
            anchors.fill: parent
            Rectangle {
                id: previewArea
                width: 20
                height: 20
                Drag.keys: ["text/UVDrop"]
                Drag.hotSpot.x: 10
                Drag.hotSpot.y: 10
            }
        }
    }
}
