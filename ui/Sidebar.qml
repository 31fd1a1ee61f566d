import QtQuick
import Tarvolo 1.0

// The tool bar at the window's left edge. It only reports which entry was clicked; the window acts on it.
Rectangle {
    id: menu_left

    // Option ids: they are not in screen order ("Stash" stands third).
    readonly property int optPlus: 0
    readonly property int optLoad: 1
    readonly property int optSave: 2
    readonly property int optMatcapsMenu: 3
    readonly property int optLister: 4
    readonly property int optTheme: 5

    signal optionSelected(int index)

    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    color: "#00000000"

    PanelShadow {
        anchors.fill: sidebarContent
        radius: sidebarContent.radius
        blur: 1
        shadowOpacity: 0.75
        offsetY: 4
    }

    Rectangle {
        id: sidebarContent

        width: 64
        height: icons.height
        radius: 4
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        gradient: PanelGradient {}

        // Keeps every button and the wheel on the bar from reaching the viewport beneath.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton | Qt.MiddleButton
            onClicked: {}
            onWheel: wheel => wheel.accepted = true
        }

        Column {
            id: icons

            width: parent.width
            anchors.centerIn: parent
            spacing: 0

            SidebarIcon {
                id: opt_load
                label: qsTr("Import")
                optionID: menu_left.optLoad
                source: Style.iconLoad
                isFirst: true
            }
            SidebarIcon {
                id: opt_save
                label: qsTr("Export")
                optionID: menu_left.optSave
                source: Style.iconSave
            }
            SidebarIcon {
                id: opt_back
                label: qsTr("Stash")
                optionID: menu_left.optPlus
                source: Style.iconStash
            }
            SidebarIcon {
                id: opt_matcaps
                label: qsTr("Looks")
                optionID: menu_left.optMatcapsMenu
                source: Style.iconMatcap
            }
            SidebarIcon {
                id: opt_lister
                label: qsTr("Manager")
                optionID: menu_left.optLister
                source: Style.iconLister
            }
            SidebarIcon {
                id: opt_theme
                label: qsTr("Preferences")
                optionID: menu_left.optTheme
                source: Style.iconTheme
            }
        }
    }
}
