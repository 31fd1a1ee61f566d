import QtQuick
import QtQuick.Layouts
import Tarvolo 1.0

// Floating panel for the number of UV tiles in U and V: a grid picks both counts up to 10 x 10, two spinners
// set exact counts. Lives in the pack option area beside its "Tile UVs" button (`buttonUVTile`) and dims
// both option areas through the pack panel (`unwrapMenuRoot`) while it is shown.
Rectangle {
    id: tileAreaRoot

    // The engine takes at most 127 tiles along an axis; nothing outside 1..maxTiles is ever stored.
    readonly property int maxTiles: 127

    function toggle() {
        if (visible)
            hide()
        else
            display()
    }

    // Opens 2 px below the button, centred in the host area.
    function display() {
        const corner = buttonUVTile.mapToItem(parent, 0, 0)
        y = corner.y + buttonUVTile.height + 2
        anchors.horizontalCenter = parent.horizontalCenter
        unwrapMenuRoot.enableDimmer()
        visible = true
    }

    function hide() {
        unwrapMenuRoot.disableDimmer()
        visible = false
    }

    // Shows stored counts; writes nothing back.
    function updateTiling(valX, valY) {
        tileArea.tilesX = valX
        tileArea.tilesY = valY
        spinTilesX.val = tileArea.tilesX
        spinTilesY.val = tileArea.tilesY
        gridControl.notifySelected(tileArea.tilesX - 1, tileArea.tilesY - 1)
    }

    // A count as the bridge may receive it: typed values come unclamped and unrounded.
    function tileCount(value, limit) {
        return Math.max(1, Math.min(limit, Math.round(value)))
    }

    function storeTypedCount(isX, value) {
        if (isX)
            settingsGui.setTilesX(tileCount(value, maxTiles))
        else
            settingsGui.setTilesY(tileCount(value, maxTiles))
        gridControl.notifySelected(settingsGui.getTilesX() - 1, settingsGui.getTilesY() - 1)
    }

    width: 180
    height: 260
    z: 4
    visible: false
    color: "#00000000"

    // A 1-px hard shadow, down and to the right.
    Rectangle {
        x: 1
        y: 1
        width: tileArea.width
        height: tileArea.height
        color: "#000000"
    }

    Rectangle {
        id: tileArea

        readonly property real opacityNormal: 0.7
        readonly property real opacityHover: 1.0
        property int tilesX: 1
        property int tilesY: 1

        anchors.fill: parent
        gradient: PanelGradient {}

        Column {
            anchors.fill: parent
            spacing: 8
            topPadding: 6
            bottomPadding: 16
            leftPadding: 5
            rightPadding: 5

            RowLayout {
                width: tileArea.width

                OptionsTitle {
                    id: tilesTitle

                    Layout.fillWidth: true
                    title: qsTr("TILES")
                    subtitle: ""
                }

                Image {
                    id: closeIcon

                    Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                    Layout.rightMargin: 10
                    Layout.preferredWidth: 12
                    Layout.preferredHeight: 12
                    sourceSize.width: 12
                    sourceSize.height: 12
                    fillMode: Image.PreserveAspectFit
                    // Drawn for 12 pixels and for each theme's panel: a thin grey cross faded to 0.7
                    // nearly vanished on the dark one.
                    source: Style.closeButtonSmall
                    opacity: tileArea.opacityNormal

                    MouseArea {
                        anchors.fill: parent
                        hoverEnabled: true
                        onEntered: closeIcon.opacity = tileArea.opacityHover
                        onExited: closeIcon.opacity = tileArea.opacityNormal
                        onClicked: tileAreaRoot.hide()
                    }
                }
            }

            GridControl {
                id: gridControl

                width: tileArea.width - 10
                height: tileArea.width - 10
                // A click on the grid's outer edge reports a cell beyond it (row -1 on the bottom edge):
                // such a click picks the edge cell.
                onChanged: (newX, newY) => {
                    const countX = tileAreaRoot.tileCount(newX + 1, numX)
                    const countY = tileAreaRoot.tileCount(newY + 1, numY)
                    tileAreaRoot.updateTiling(countX, countY)
                    settingsGui.setTilesX(countX)
                    settingsGui.setTilesY(countY)
                    // The grid marks the raw cell after this handler; mark the stored block once it has.
                    if (countX !== newX + 1 || countY !== newY + 1)
                        Qt.callLater(() => gridControl.notifySelected(countX - 1, countY - 1))
                }
            }

            Row {
                spacing: 10
                leftPadding: 1

                Spinner {
                    id: spinTilesX

                    width: 70
                    height: 34
                    min: 1
                    max: tileAreaRoot.maxTiles
                    stepSize: 1
                    decimals: 0
                    val: 1
                    onChanged: newValue => tileAreaRoot.storeTypedCount(true, newValue)
                }

                Text {
                    y: 8
                    text: "X"
                    color: Style.textColor
                    font.family: roboto_medium.font.family
                    font.weight: roboto_medium.font.weight
                }

                Spinner {
                    id: spinTilesY

                    width: 70
                    height: 34
                    min: 1
                    max: tileAreaRoot.maxTiles
                    stepSize: 1
                    decimals: 0
                    val: 1
                    onChanged: newValue => tileAreaRoot.storeTypedCount(false, newValue)
                }
            }
        }
    }
}
