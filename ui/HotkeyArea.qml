import QtQuick
import QtQuick.Controls

// The scrollable list of hotkey rows; the rows are made at run time and destroyed by clearHotkeys().
Rectangle {
    id: hotkeyAreaRoot
    property var hotkeyElements: []

    color: "#00000000"

    function addHotkey(name, target, currentHotkey) {
        const component = Qt.createComponent("HotkeySelector.qml")
        const row = component.createObject(hotkeyContainer, {
            y: hotkeyElements.length * 38, name: name, target: target, currentHotkey: currentHotkey })
        if (!row) {
            renderer.log("Cannot create a hotkey row: " + component.errorString())
            return
        }
        hotkeyElements = hotkeyElements.concat([row])
        hotkeyScrollArea.contentHeight += row.height + 3
    }

    function clearHotkeys() {
        for (const row of hotkeyElements)
            row.destroy()
        hotkeyElements = []
        hotkeyScrollArea.contentHeight = 0
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"

        Flickable {
            id: hotkeyScrollArea
            objectName: "hotkeyScrollArea"
            anchors.fill: parent
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            contentHeight: 0
            contentWidth: width
            ScrollBar.vertical: ScrollBar {
                id: scrollBar
                width: 8
                policy: ScrollBar.AlwaysOn
            }

            Rectangle {
                id: hotkeyContainer
                objectName: "hotkeyContainer"
                color: "transparent"
                width: hotkeyScrollArea.width
                height: hotkeyScrollArea.contentHeight
            }
        }
    }
}
