import QtQuick
import QtQuick.Controls
import Tarvolo 1.0

// Asks before quitting. Made by the window on Escape, above everything; it takes the focus and every key,
// and ends itself (Escape or "Cancel") or the application ("QUIT").
Rectangle {
    id: quitDialogue

    anchors.fill: parent
    color: Style.dimmColor
    focus: true
    opacity: 0

    function returnControl() {
        root.forceActiveFocus()
        quitDialogue.destroy()
    }

    Keys.onPressed: event => {
        event.accepted = true
        if (event.key === Qt.Key_Escape)
            returnControl()
    }
    // Window shortcuts (Space toggles the view) would otherwise fire before the key reaches the dialog.
    Keys.onShortcutOverride: event => event.accepted = true

    // Every button and the wheel stop here: nothing behind a modal dialog moves.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel => wheel.accepted = true
    }

    NumberAnimation {
        id: fadeInAnimation
        target: quitDialogue
        property: "opacity"
        from: 0
        to: 1
        duration: 250
        easing.type: Easing.InOutQuad
    }

    PanelShadow {
        anchors.fill: quitPanel
        radius: quitPanel.radius
    }

    Rectangle {
        id: quitPanel
        width: 460
        height: 220
        anchors.centerIn: parent
        radius: 8
        gradient: PanelGradient {}

        Image {
            id: closeicon
            width: 48
            height: 48
            y: 32
            anchors.horizontalCenter: parent.horizontalCenter
            // Drawn at the shown size: the drawing's own 24 pixels blur when scaled up.
            sourceSize.width: width
            sourceSize.height: height
            // In the ink of the theme's text: a light icon would vanish on the light panel.
            source: Style.iconQuit
        }

        Text {
            width: parent.width
            y: 100
            horizontalAlignment: Text.AlignHCenter
            text: "Are you sure you want to quit the application?"
            font.pixelSize: 16
            font.family: roboto_medium.font.family
            font.weight: roboto_medium.font.weight
            color: Style.textColor
        }

        Button {
            id: button_ok
            anchors.left: parent.left
            anchors.leftMargin: 60
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 20
            text: qsTr("QUIT")
            font.pixelSize: 16
            font.family: roboto_medium.font.family
            font.weight: roboto_medium.font.weight
            flat: true
            ToolTip.visible: hovered
            ToolTip.delay: 1000
            ToolTip.timeout: 5000
            ToolTip.text: qsTr("Quit Application")
            onClicked: Qt.quit()
        }

        Button {
            id: button_cancel
            anchors.right: parent.right
            anchors.rightMargin: 60
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 20
            text: "Cancel"
            font.pixelSize: 16
            font.family: roboto_medium.font.family
            font.weight: roboto_medium.font.weight
            flat: true
            ToolTip.visible: hovered
            ToolTip.delay: 1000
            ToolTip.timeout: 5000
            ToolTip.text: qsTr("Back to Workbench")
            onClicked: quitDialogue.returnControl()
        }
    }

    Component.onCompleted: {
        forceActiveFocus()
        fadeInAnimation.start()
    }
}
