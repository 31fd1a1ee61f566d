import QtQuick
import QtQuick.Controls
import Tarvolo 1.0

// The column of UV channel tiles along the window's right edge: the one way the interface reaches the tiles.
Rectangle {
    id: channelList

    readonly property int scrollWidth: scrollBar.width
    readonly property int menuWidth: 216 + scrollWidth
    readonly property int numChannels: renderer.getNumUVChannels()
    property var uvChannelItems: []

    function switchToChannel(channel) {
        const c = Math.min(Math.max(0, channel), numChannels - 1)
        displayAsActive(c)
        renderer.switchUVMap(c)
    }

    function displayAsActive(channel) {
        for (let i = 0; i < numChannels; ++i)
            uvChannelItems[i].active = i === channel
    }

    function updateAllChannelIcons() {
        const sceneId = renderer.getCurrentSceneId()
        for (let i = 0; i < numChannels; ++i)
            uvChannelItems[i].updateIcon(sceneId)
    }

    function updateChannelNames(channelNames) {
        const names = JSON.parse(channelNames)
        for (let i = 0; i < numChannels; ++i)
            uvChannelItems[i].updateChannelName(names["c" + i], names["editable"])
    }

    function highlightChannel(channel) {
        for (let i = 0; i < numChannels; ++i)
            uvChannelItems[i].updateExternalHighlight(i === channel)
    }

    color: "#00000000"
    height: parent ? parent.height : 0
    anchors.right: parent ? parent.right : undefined
    anchors.left: undefined
    width: scrollBar.visible ? menuWidth : menuWidth - scrollWidth

    Rectangle {
        id: menuRightContents
        width: channelList.width
        height: channelList.height
        x: channelList.menuWidth * 2
        gradient: PanelGradient {}

        PropertyAnimation {
            id: menuRightContentsOpen
            target: menuRightContents
            property: "x"
            to: 0
            duration: 500
            easing.type: Easing.InOutQuad
        }

        Flickable {
            id: unwrapScroller
            objectName: "unwrapScroller"
            anchors.fill: parent
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                id: scrollBar
                width: 8
                policy: ScrollBar.AlwaysOn
            }

            Column {
                id: unwraps
                spacing: 0
                padding: 0
            }
        }

        Component.onCompleted: {
            let contentHeight = 0
            const tiles = []
            const component = Qt.createComponent("UVIcon.qml")
            for (let i = 0; i < channelList.numChannels; ++i) {
                const tile = component.createObject(unwraps, {
                    channel: i,
                    active: i === 0,
                    name: "Channel " + i,
                    nameMismatch: false,
                    nameEditable: false
                })
                tiles.push(tile)
                contentHeight += tile.height
            }
            channelList.uvChannelItems = tiles
            menuRightContentsOpen.start()
            unwrapScroller.contentHeight = contentHeight
        }
    }
}
