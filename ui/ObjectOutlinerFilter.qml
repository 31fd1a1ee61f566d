import QtQuick
import Tarvolo 1.0

// The outliner's bottom bar: the name filter, invert selection and default order.
Rectangle {
    id: root

    readonly property real opacityNormal: 0.7
    readonly property real opacityHover: 1.0

    function getFilterText() {
        return filterText.text
    }

    color: "#00000000"
    width: parent.width
    height: 50
    anchors.bottom: parent.bottom

    Rectangle {
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.right: buttonInvert.left
        anchors.rightMargin: 8
        anchors.top: parent.top
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        color: Style.spinnerBGColor
        radius: 2
        border.width: 1
        border.color: Style.spinnerBorderColor

        Image {
            id: searchIcon
            width: 16
            height: 16
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            source: Style.iconSearch
            fillMode: Image.PreserveAspectFit
        }

        TextInput {
            id: filterText
            objectName: "filterText"
            anchors.left: searchIcon.right
            anchors.leftMargin: 10
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.topMargin: 9
            anchors.bottom: parent.bottom
            color: Style.textColor
            font.family: roboto_regular.name
            font.pixelSize: 12
            text: ""
            selectByMouse: true
            layer.enabled: true
            onTextChanged: dataContainer.updateFilter()
            onEditingFinished: root.forceActiveFocus()
        }
    }

    Image {
        id: buttonInvert
        objectName: "buttonInvert"
        width: 16
        height: 16
        anchors.right: buttonSort.left
        anchors.rightMargin: 3
        anchors.verticalCenter: parent.verticalCenter
        source: Style.iconInvert
        fillMode: Image.PreserveAspectFit
        opacity: root.opacityNormal

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onEntered: buttonInvert.opacity = root.opacityHover
            onExited: buttonInvert.opacity = root.opacityNormal
            onClicked: {
                signaling.invertSelection()
                renderer.requestSynchronize()
                dataContainer.showSelection()
            }
        }
    }

    Image {
        id: buttonSort
        objectName: "buttonSort"
        width: 16
        height: 16
        anchors.right: parent.right
        anchors.rightMargin: 3
        anchors.verticalCenter: parent.verticalCenter
        source: Style.iconSort
        fillMode: Image.PreserveAspectFit
        opacity: root.opacityNormal

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onEntered: buttonSort.opacity = root.opacityHover
            onExited: buttonSort.opacity = root.opacityNormal
            onClicked: signaling.sortOutlinerItems()
        }
    }
}
