import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvolo 1.0

// The preferences dialog: the settings and about pages on two tabs. It dims nothing and beside its panel
// shields the left button only, so the viewport can still be navigated (a new navigation style tried)
// while it is open; the panel itself keeps every button and the wheel. Every change is written at once;
// the close icon only hides it.
Rectangle {
    id: border
    anchors.fill: parent
    color: "#00000000"
    visible: false

    function display() {
        optionsTab.init()
        aboutTab.init()
        border.visible = true
    }
    function hide() {
        // No hotkey button may hold the focus when its row is destroyed.
        optionsArea.forceActiveFocus()
        optionsTab.deinit()
        aboutTab.deinit()
        border.visible = false
    }

    MouseArea { anchors.fill: parent }

    PanelShadow {
        anchors.fill: optionsArea
        radius: optionsArea.radius
    }

    Rectangle {
        id: optionsArea
        objectName: "optionsArea"
        width: 640
        height: 600
        radius: 4
        anchors.centerIn: parent
        gradient: PanelGradient {}

        // Beneath the contents: presses and wheel turns on the panel never reach the viewport.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton | Qt.MiddleButton
            onClicked: {}
            onWheel: wheel => {}
        }

        TabBar {
            id: tabBar
            objectName: "tabBar"
            anchors.left: parent.left
            anchors.top: parent.top
            width: parent.width - 56
            contentHeight: 72
            OptionsTabButton { text: qsTr("Settings") }
            OptionsTabButton { text: qsTr("About") }
        }

        Image {
            id: closeicon
            objectName: "closeicon"
            width: 24
            height: 24
            anchors.top: parent.top
            anchors.topMargin: 14
            anchors.right: parent.right
            anchors.rightMargin: 16
            // Bound, not set on hover: a theme switch after a hover changes the icon too.
            source: closeArea.containsMouse ? Style.closeButtonLight : Style.closeButtonDark
            MouseArea {
                id: closeArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: border.hide()
            }
        }

        StackLayout {
            width: parent.width
            anchors.top: tabBar.bottom
            anchors.bottom: optionsEnd.top
            currentIndex: tabBar.currentIndex
            ProgramOptionsSettings { id: optionsTab; objectName: "optionsTab" }
            ProgramOptionsAbout { id: aboutTab; objectName: "aboutTab" }
        }

        Separator {
            id: optionsEnd
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 16
        }
    }
}
