import QtQuick
import Tarvolo 1.0

// The floating "SCENE ASSETS" panel: title bar to move it, the object list, the filter bar and a resize strip
// along the bottom; it keeps itself inside the window.
Rectangle {
    id: outlinerRoot

    property int minWidth: 200
    property int minHeight: 200

    // Extra arguments (the window passes its size) are ignored.
    function toggleVisibility() {
        if (visible) {
            // Takes the keys away from the filter field before it disappears.
            outlinerRoot.forceActiveFocus()
            visible = false
        } else {
            visible = true
            boundsChanged()
        }
    }

    function boundsChanged() {
        if (!visible || !parent)
            return
        const maxX = Math.max(0, parent.width - width)
        const maxY = Math.max(0, parent.height - height)
        x = Math.min(x, maxX)
        y = Math.min(y, maxY)
        width = Math.max(minWidth, Math.min(width, parent.width))
        height = Math.max(minHeight, Math.min(height, parent.height))
    }

    visible: false
    width: 300
    height: 400
    color: "#00000000"

    // Keeps presses and wheel turns on the panel from reaching the viewport.
    MouseArea {
        id: rootMouseArea
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton | Qt.MiddleButton
        onWheel: wheel => {}
    }

    PanelShadow {
        anchors.fill: outlinerContents
        radius: outlinerContents.radius
    }

    Rectangle {
        id: outlinerContents
        anchors.fill: parent
        color: Style.panelBottomColor
        radius: 4

        ObjectOutlinerTitle {
            id: title
        }

        ObjectOutlinerHierarchy {
            id: dataContainer
            width: parent.width
            anchors.top: title.bottom
            anchors.bottom: filter.top
        }

        ObjectOutlinerFilter {
            id: filter
        }

        MouseArea {
            objectName: "resizeStrip"
            property real startPosX: 0
            property real startPosY: 0
            property int oldWidth: 0
            property int oldHeight: 0
            property bool isDragging: false

            width: parent.width
            height: 10
            anchors.bottom: parent.bottom
            hoverEnabled: true
            onPressed: mouse => {
                const pos = mapToItem(outlinerRoot, mouse.x, mouse.y)
                startPosX = pos.x
                startPosY = pos.y
                oldWidth = Math.trunc(outlinerRoot.width)
                oldHeight = Math.trunc(outlinerRoot.height)
                isDragging = true
            }
            onPositionChanged: mouse => {
                if (!isDragging)
                    return
                const pos = mapToItem(outlinerRoot, mouse.x, mouse.y)
                const maxWidth = outlinerRoot.parent.width - outlinerRoot.x
                const maxHeight = outlinerRoot.parent.height - outlinerRoot.y
                outlinerRoot.width = Math.max(outlinerRoot.minWidth,
                                              Math.min(oldWidth + pos.x - startPosX, maxWidth))
                outlinerRoot.height = Math.max(outlinerRoot.minHeight,
                                               Math.min(oldHeight + pos.y - startPosY, maxHeight))
            }
            onReleased: isDragging = false
        }
    }
}
