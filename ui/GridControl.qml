import QtQuick
import QtQuick.Layouts
import Tarvolo 1.0

// Picks a block of UV tiles on a 10 x 10 grid: the bottom-left cell is one tile in U and V, the cell in
// column x and row y (from the bottom) x + 1 and y + 1 tiles. Hover highlights the block up to the cell
// under the pointer; a click reports that cell and selects the block. The host sets the size before
// completion, which fixes the cell size.
Rectangle {
    id: gridRoot

    readonly property int numX: 10
    readonly property int numY: 10
    property var tileElements: []

    signal changed(int newX, int newY)

    function notifySelected(tileX, tileY) {
        for (const cell of tileElements)
            cell.updateSelected(tileX, tileY)
    }

    function notifyHighlighted(tileX, tileY) {
        for (const cell of tileElements)
            cell.updateHighlighted(tileX, tileY)
    }

    // Column and row (from the bottom) under a point; not limited to the grid.
    function cellAt(px, py) {
        return [Math.floor(px / (tileGrid.width / numX)), numY - 1 - Math.floor(py / (tileGrid.height / numY))]
    }

    color: "#00000000"

    Component.onCompleted: {
        const component = Qt.createComponent("GridControlItem.qml")
        const cells = []
        for (let y = numY - 1; y >= 0; --y) {
            for (let x = 0; x < numX; ++x) {
                cells.push(component.createObject(tileGrid, {
                    idX: x,
                    idY: y,
                    width: tileGrid.width / numX,
                    height: tileGrid.height / numY
                }))
            }
        }
        tileElements = cells
    }

    GridLayout {
        id: tileGrid

        width: gridRoot.width
        height: gridRoot.height
        columns: gridRoot.numX
        rows: gridRoot.numY
        columnSpacing: 0
        rowSpacing: 0
        flow: GridLayout.LeftToRight
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        onPositionChanged: mouse => {
            const cell = gridRoot.cellAt(mouse.x, mouse.y)
            gridRoot.notifyHighlighted(cell[0], cell[1])
        }
        // Entering is the first move over the grid.
        onEntered: {
            const cell = gridRoot.cellAt(mouseX, mouseY)
            gridRoot.notifyHighlighted(cell[0], cell[1])
        }
        onExited: gridRoot.notifyHighlighted(-1, -1)
        onClicked: mouse => {
            const cell = gridRoot.cellAt(mouse.x, mouse.y)
            gridRoot.changed(cell[0], cell[1])
            gridRoot.notifySelected(cell[0], cell[1])
        }
    }
}
