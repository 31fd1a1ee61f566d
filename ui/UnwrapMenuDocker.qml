import QtQuick

// The pack panel's header buttons: minimise to the header, and dock beside the UV channel list. Undocking
// returns the panel to where it floated when it was docked.
Rectangle {
    id: docker

    property bool docked: false
    property bool isMinimized: false
    // Follow the panel until the first docking; from then on they hold the position it had when docked.
    property int storedX: unwrapMenuRoot.x
    property int storedY: unwrapMenuRoot.y

    signal changeState(bool state)

    onChangeState: state => {
        docked = state
        if (!state) {
            unwrapMenuRoot.anchors.right = undefined
            unwrapMenuRoot.anchors.top = undefined
            unwrapMenuRoot.x = storedX
            unwrapMenuRoot.y = storedY
            boundsChanged()
        } else {
            storedX = Math.trunc(unwrapMenuRoot.x)
            storedY = Math.trunc(unwrapMenuRoot.y)
            unwrapMenuRoot.anchors.right = uvChannelList.left
            unwrapMenuRoot.anchors.top = uvChannelList.top
        }
    }

    width: 64
    height: 24
    anchors.top: parent.top
    anchors.topMargin: 4
    anchors.right: parent.right
    anchors.rightMargin: 12
    color: "#00000000"

    Image {
        id: minmaxIcon

        objectName: "minmaxIcon"
        x: 0
        width: 24
        height: 24
        sourceSize.width: 24
        sourceSize.height: 24
        source: docker.isMinimized
                ? (minmaxMouseArea.containsMouse ? "../assets/icons/maximize_light.svg" : "../assets/icons/maximize_dark.svg")
                : (minmaxMouseArea.containsMouse ? "../assets/icons/minimize_light.svg" : "../assets/icons/minimize_dark.svg")

        MouseArea {
            id: minmaxMouseArea

            anchors.fill: parent
            hoverEnabled: true
            onClicked: {
                docker.isMinimized = !docker.isMinimized
                unwrapMenuRoot.minimized = docker.isMinimized
            }
        }
    }

    Image {
        id: dockIcon

        objectName: "dockIcon"
        x: 40
        width: 24
        height: 24
        sourceSize.width: 24
        sourceSize.height: 24
        source: docker.docked
                ? (dockMouseArea.containsMouse ? "../assets/icons/undock_light.svg" : "../assets/icons/undock_dark.svg")
                : (dockMouseArea.containsMouse ? "../assets/icons/dock_light.svg" : "../assets/icons/dock_dark.svg")

        MouseArea {
            id: dockMouseArea

            anchors.fill: parent
            hoverEnabled: true
            onClicked: {
                docker.changeState(!docker.docked)
                renderer.setOption("unwrapMenuDocked", docker.docked ? 1 : 0)
            }
        }
    }
}
