import QtQuick
import Tarvolo 1.0

// One cell of the looks grid: the look's picture in a 1-px frame that marks the active and hovered looks.
Rectangle {
    id: matcapBlob
    required property int index
    required property var modelData

    property bool isActive: matcapArea.activeLooks.indexOf(index) >= 0
    property bool isHover: false
    property string name: modelData ? modelData.name : ""
    property bool ignoreDisplay: modelData ? modelData.ignoreDisplay : false

    width: matcaps_grid.cellWidth
    height: matcaps_grid.cellHeight
    color: isActive ? Style.matcapBorderActive : (isHover ? Style.matcapBorderHover : Style.viewportBgCenter)

    Image {
        id: picture
        anchors.centerIn: parent
        source: matcapBlob.modelData ? matcapBlob.modelData.path : ""
        width: matcaps_grid.cellWidth - 2
        fillMode: Image.PreserveAspectFit

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onClicked: {
                renderer.matcapSelected(matcapBlob.index)
                matcapArea.markActive()
            }
            onEntered: {
                matcapBlob.isHover = true
                matcapArea.setCurrentDisplayName(matcapBlob.name)
                matcapArea.showActiveDisplayName(false)
            }
            onExited: matcapBlob.isHover = false
        }
    }
}
