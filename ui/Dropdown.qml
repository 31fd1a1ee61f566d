import QtQuick
import QtQuick.Controls.Material
import Tarvolo 1.0

// Compact chooser: a press on the face lays the entries out downward from its top edge, the entry under the
// pointer lights up, and releasing over an entry chooses it. A channel chooser also takes a dropped UV
// channel tile and lights up the tile of the entry under the pointer while open.
Rectangle {
    id: dropdownRoot

    required property var options
    required property var displayItems
    property bool hasIcons: false
    property bool hasLabelInDropdown: false
    property bool notifyUVChannelList: false
    property int val: 0
    property bool uniqueValue: true
    property var acceptsDrop: [""]

    signal changed()

    width: 70
    height: 44

    DropdownElement {
        id: face

        x: 0
        y: 0
        hasIcon: dropdownRoot.hasIcons
        optLabel: dropdownRoot.options[dropdownRoot.val]
        optDisplay: dropdownRoot.displayItems[dropdownRoot.val]
        Material.background: dropdownRoot.uniqueValue ? Style.comboBGColor : Style.mixedValueColor

        MouseArea {
            id: pressArea

            property var tempButtons: []

            function open() {
                const component = Qt.createComponent("DropdownChildElement.qml")
                const spacing = dropdownRoot.hasLabelInDropdown ? 45 : 41
                for (let i = 0; i < dropdownRoot.options.length; ++i) {
                    const entry = component.createObject(face, {
                        y: spacing * i,
                        listId: i,
                        hasLabel: dropdownRoot.hasLabelInDropdown
                    })
                    entry.hasIcon = dropdownRoot.hasIcons
                    entry.optLabel = dropdownRoot.options[i]
                    entry.optDisplay = dropdownRoot.displayItems[i]
                    tempButtons.push(entry)
                }
            }

            function move(mouseX, mouseY) {
                let lit = false
                for (let i = 0; i < tempButtons.length; ++i) {
                    if (tempButtons[i].isInArea(mouseX, mouseY)) {
                        tempButtons[i].doHighlight = true
                        if (dropdownRoot.notifyUVChannelList) {
                            uvChannelList.highlightChannel(i)
                            lit = true
                        }
                    } else {
                        tempButtons[i].doHighlight = false
                    }
                }
                if (dropdownRoot.notifyUVChannelList && !lit)
                    uvChannelList.highlightChannel(-1)
            }

            function close(mouseX, mouseY, choose) {
                for (const entry of tempButtons) {
                    if (choose && entry.isInArea(mouseX, mouseY)) {
                        dropdownRoot.val = entry.listId
                        dropdownRoot.changed()
                    }
                    // Off the face at once: destroy() only takes effect back in the event loop.
                    entry.parent = null
                    entry.destroy()
                }
                tempButtons = []
                if (dropdownRoot.notifyUVChannelList)
                    uvChannelList.highlightChannel(-1)
            }

            anchors.fill: parent
            acceptedButtons: Qt.LeftButton
            onPressed: mouse => {
                open()
                move(mouse.x, mouse.y)
            }
            onPositionChanged: mouse => move(mouse.x, mouse.y)
            onReleased: mouse => close(mouse.x, mouse.y, true)
            onCanceled: close(0, 0, false)
        }
    }

    // A dragged UV channel tile: the drag's source is its preview area, three levels below the tile.
    DropArea {
        anchors.fill: parent
        keys: dropdownRoot.acceptsDrop
        onDropped: drop => {
            // A drag with the key but from elsewhere (another window or program) names no tile: ignore it.
            const preview = drop.source
            const tile = preview && preview.parent && preview.parent.parent ? preview.parent.parent.parent : null
            if (!tile || typeof tile.channel !== "number")
                return
            dropdownRoot.val = tile.channel
            dropdownRoot.changed()
        }
    }
}
