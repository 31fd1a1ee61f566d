import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvolo 1.0

// The floating pack panel: the "Unwrap" and "Pack" option pages of the selection and the run button below
// them. Moved by its header, shrunk to the header, or docked beside the UV channel list (the dock state is
// kept in the preferences). The window shows it after every load and pulls it back in when it shrinks.
Rectangle {
    id: unwrapMenuRoot

    property int headerHeight: 36
    property bool minimized: false

    // Places and shows the panel; the stored dock state wins over the position.
    function display(posX, posY) {
        x = posX
        y = posY
        // The packing edition's "Unwrap" page only advertises the other edition.
        if (!hasUnwrapper)
            unwrapTabBar.setCurrentIndex(1)
        updateSettings()
        visible = true
        unwrapMenuDocker.changeState(renderer.getOption("unwrapMenuDocked") !== 0)
    }

    function hide() {
        visible = false
    }

    // Shows the settings of the current selection on both pages; sets nothing.
    function updateSettings() {
        const settings = JSON.parse(settingsGui.getSelectionSettings())
        unwrapMenuContents.updateFromSettings(settings)
        packMenuContents.updateFromSettings(settings)
    }

    function updateProgress(complete, progress, message) {
        unwrapButton.updateProgress(complete, progress, message)
    }

    // Only ever moves the panel left or up, and only while it is shown; a docked panel's anchors win over
    // the assignment.
    function boundsChanged() {
        if (!visible)
            return
        const maxX = Math.max(0, parent.width - width)
        const maxY = Math.max(0, parent.height - height)
        x = Math.min(x, maxX)
        y = Math.min(y, maxY)
    }

    function enableDimmer() {
        unwrapMenuContents.enableDimmer()
        packMenuContents.enableDimmer()
    }

    function disableDimmer() {
        unwrapMenuContents.disableDimmer()
        packMenuContents.disableDimmer()
    }

    // The unwrapping edition's pack page has no shared row (it heads the unwrap page), so the stack
    // loses its height.
    function enableUnwrapper() {
        tabStack.height = tabStack.height - 64
        unwrapMenuContents.visible = true
    }

    function updateUnitTypeLabel() {
        packMenuContents.updateUnitTypeLabel()
    }

    function quickPackStarted() {
        unwrapButton.quickPackStarted()
    }

    width: 256
    height: minimized ? headerHeight : contentsColumn.height
    radius: 4
    color: "#00000000"
    Component.onCompleted: visible = false

    component PanelTab: TabButton {
        id: tab

        property string caption
        property bool alignedRight: false

        background: Rectangle {
            x: tab.alignedRight ? tab.width - width : 0
            width: 108
            height: tab.height
            radius: 16
            color: "#00000000"
            border.width: tab.checked ? 3 : 1
            border.color: tab.checked ? Style.accentColor : (tab.hovered ? Style.tabTextInactiveColor : "#00000000")

            Text {
                anchors.centerIn: parent
                text: tab.caption
                color: tab.checked || tab.hovered ? Style.tabTextColor : Style.tabTextInactiveColor
                font.family: roboto_medium.font.family
                font.pointSize: 10
            }
        }
        contentItem: Item {}
    }

    // Keeps clicks and wheel turns on the panel's gaps (header, tab strip margins) off the viewport.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton | Qt.MiddleButton
        onWheel: wheel => {}
    }

    PanelShadow {
        anchors.fill: unwrapMenuContainer
        radius: unwrapMenuContainer.radius
        blur: 1
        shadowOpacity: 0.75
        offsetY: 4
    }

    Rectangle {
        id: unwrapMenuContainer

        width: unwrapMenuRoot.width
        height: unwrapMenuRoot.height
        radius: 4
        clip: true
        gradient: PanelGradient {}

        Column {
            id: contentsColumn

            objectName: "contentsColumn"
            width: unwrapMenuContainer.width
            // Minimised, the content starts below the clipped header and nothing of it shows.
            topPadding: unwrapMenuRoot.minimized ? 100 : unwrapMenuRoot.headerHeight

            TabBar {
                id: unwrapTabBar

                objectName: "unwrapTabBar"
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.right: parent.right
                anchors.rightMargin: 16
                contentHeight: 32
                spacing: 0
                bottomPadding: 6
                Material.accent: "transparent"

                background: Rectangle {
                    height: 32
                    radius: 16
                    color: "#00000000"
                    border.width: 2
                    border.color: Style.separatorColor
                }

                PanelTab {
                    caption: qsTr("Unwrap")
                }

                PanelTab {
                    caption: qsTr("Pack")
                    alignedRight: true
                }
            }

            StackLayout {
                id: tabStack

                objectName: "tabStack"
                width: contentsColumn.width
                currentIndex: unwrapTabBar.currentIndex

                OptionsAreaUnwrap {
                    id: unwrapMenuContents

                    objectName: "unwrapMenuContents"
                }

                OptionsAreaPack {
                    id: packMenuContents

                    objectName: "packMenuContents"
                }
            }

            UnwrapButton {
                id: unwrapButton

                objectName: "unwrapButton"
            }
        }

        UnwrapMenuDocker {
            id: unwrapMenuDocker

            objectName: "unwrapMenuDocker"
        }
    }

    // The header's drag strip; it ends before the header buttons.
    MouseArea {
        id: dragStrip

        objectName: "dragStrip"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: 88
        height: 35
        hoverEnabled: true
        cursorShape: containsMouse ? (pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor) : Qt.ArrowCursor
        drag.target: unwrapMenuRoot
        drag.axis: Drag.XAndYAxis
        drag.minimumX: 0
        drag.minimumY: 0
        drag.maximumX: unwrapMenuRoot.parent ? unwrapMenuRoot.parent.width - unwrapMenuRoot.width : 0
        drag.maximumY: unwrapMenuRoot.parent ? unwrapMenuRoot.parent.height - unwrapMenuRoot.height : 0
    }
}
