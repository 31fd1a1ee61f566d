import QtQuick
import Tarvolo 1.0

// The outliner's title bar: drags the panel inside the window and holds the close icon.
Rectangle {
    id: outlinerTitle

    readonly property real opacityNormal: 0.75
    readonly property real opacityHover: 1.0

    color: "#00000000"
    width: parent.width
    height: 36
    anchors.top: parent.top

    MouseArea {
        objectName: "titleDragArea"
        anchors.fill: parent
        drag.target: outlinerRoot
        drag.axis: Drag.XAndYAxis
        drag.minimumX: 0
        drag.maximumX: outlinerRoot.parent ? outlinerRoot.parent.width - outlinerRoot.width : 0
        drag.minimumY: 0
        drag.maximumY: outlinerRoot.parent ? outlinerRoot.parent.height - outlinerRoot.height : 0
    }

    Text {
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("SCENE ASSETS")
        color: Style.textSubtitle
        font.family: roboto_medium.name
        font.weight: Font.Medium
        font.pixelSize: 12
    }

    Image {
        id: closeIcon
        objectName: "closeIcon"
        width: 18
        height: 18
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        source: Style.closeButtonDark24
        fillMode: Image.PreserveAspectFit
        opacity: outlinerTitle.opacityNormal

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onEntered: closeIcon.opacity = outlinerTitle.opacityHover
            onExited: closeIcon.opacity = outlinerTitle.opacityNormal
            onClicked: outlinerRoot.toggleVisibility()
        }
    }
}
