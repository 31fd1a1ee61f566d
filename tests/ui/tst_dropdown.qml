import QtQuick
import QtTest
import Tarvolo 1.0
import "mocks"

WindowRoot {
    id: root

    RendererMock { id: renderer }
    SettingsGuiMock { id: settingsGui }
    SignalingMock { id: signaling }
    UVChannelListMock { id: uvChannelList }
    PanelMock { id: message_panel }
    PanelMock { id: dashboard }
    PanelMock { id: loaderOverlay }
    PanelMock { id: unwrapMenu }
    PanelMock { id: initLogo }
    FontLoader { id: roboto_medium; source: "qrc:/Tarvolo/assets/fonts/Roboto-Medium.ttf" }
    FontLoader { id: roboto_regular; source: "qrc:/Tarvolo/assets/fonts/Roboto-Regular.ttf" }

    readonly property var channels: ["0", "1", "2", "3", "4", "5", "6", "7"]

    Dropdown {
        id: channelChooser
        x: 20; y: 20
        options: root.channels
        displayItems: root.channels
        notifyUVChannelList: true
        acceptsDrop: ["text/UVDrop"]
    }

    Dropdown {
        id: iconChooser
        x: 120; y: 20
        options: ["Pack", "Keep"]
        displayItems: [Style.iconUnwrapPack, Style.iconUnwrapKeep]
        hasIcons: true
        hasLabelInDropdown: true
    }

    // Half a pixel off the grid, so that pointer positions fall into the 1-px gaps between entries.
    Dropdown {
        id: offsetChooser
        x: 220; y: 20.5
        options: root.channels
        displayItems: root.channels
    }

    // A UV channel tile as the channel list builds it: the dragged preview area lies three levels down.
    Item {
        id: tile
        x: 400; y: 400; width: 60; height: 60
        property int channel: 6
        Item {
            anchors.fill: parent
            Item {
                anchors.fill: parent
                Rectangle {
                    id: preview
                    width: 20; height: 20
                    Drag.keys: ["text/UVDrop"]
                    Drag.hotSpot.x: 10
                    Drag.hotSpot.y: 10
                }
            }
        }
    }

    SignalSpy { id: channelChanged; target: channelChooser; signalName: "changed" }
    SignalSpy { id: iconChanged; target: iconChooser; signalName: "changed" }
    SignalSpy { id: offsetChanged; target: offsetChooser; signalName: "changed" }

    function face(dropdown) { return dropdown.children[0] }
    function childrenOf(item) {
        const list = []
        for (let i = 0; i < item.children.length; ++i)
            list.push(item.children[i])
        return list
    }
    function entriesOf(dropdown) {
        return childrenOf(face(dropdown)).filter(child => child.hasLabel !== undefined)
    }
    function rgb(colour) {
        return [colour.r, colour.g, colour.b].map(c => Math.round(c * 255))
    }

    TestCase {
        name: "Dropdown"
        when: windowShown

        function init() {
            channelChooser.val = 0
            iconChooser.val = 0
            offsetChooser.val = 0
            channelChanged.clear()
            iconChanged.clear()
            offsetChanged.clear()
            uvChannelList.clear()
        }

        function pressMoveRelease(dropdown, press, release) {
            mousePress(dropdown, press[0], press[1])
            mouseMove(dropdown, release[0], release[1])
            mouseRelease(dropdown, release[0], release[1])
        }

        function test_facesShowTheChoice() {
            compare([face(channelChooser).width, face(channelChooser).height], [70, 44])
            channelChooser.val = 3
            compare(childrenOf(face(channelChooser)).find(c => c.font && c.font.pixelSize === 16).text, "3")
            compare(face(iconChooser).optDisplay, "../assets/icons/pack_light.svg")
            iconChooser.val = 1
            compare(face(iconChooser).optLabel, "Keep")
            const icon = childrenOf(face(iconChooser)).find(c => c.sourceSize !== undefined)
            tryCompare(icon, "status", Image.Ready)
            compare([icon.width, icon.height, icon.y], [16, 16, 8])
            compare(face(iconChooser).background.radius, 0, "square corners")
        }

        // Entries lie 41 px apart without labels (40 high), 45 px apart with labels (44 high).
        function test_releasePoint_data() {
            return [
                { tag: "click on the face", dropdown: "channel", press: [35, 20], release: [35, 20], val: 0 },
                { tag: "face bottom lies over entry 1", dropdown: "channel", press: [35, 42], release: [35, 42], val: 1 },
                { tag: "entry 3", dropdown: "channel", press: [35, 20], release: [35, 143], val: 3 },
                { tag: "right edge is inside", dropdown: "channel", press: [35, 20], release: [70, 143], val: 3 },
                { tag: "bottom edge is inside", dropdown: "channel", press: [35, 20], release: [35, 122], val: 2 },
                { tag: "last entry", dropdown: "channel", press: [35, 20], release: [0, 327], val: 7 },
                { tag: "right of the list", dropdown: "channel", press: [35, 20], release: [71, 143], val: -1 },
                { tag: "left of the list", dropdown: "channel", press: [35, 20], release: [-1, 143], val: -1 },
                { tag: "below the list", dropdown: "channel", press: [35, 20], release: [35, 328], val: -1 },
                { tag: "above the face", dropdown: "channel", press: [35, 20], release: [35, -2], val: -1 },
                { tag: "gap between entries 1 and 2", dropdown: "offset", press: [35, 20], release: [35, 81], val: -1 },
                { tag: "with labels, whole face over entry 0", dropdown: "icon", press: [35, 43], release: [35, 43], val: 0 },
                { tag: "with labels, entry 1", dropdown: "icon", press: [35, 20], release: [35, 50], val: 1 },
                { tag: "with labels, below", dropdown: "icon", press: [35, 20], release: [35, 90], val: -1 },
            ]
        }

        function test_releasePoint(data) {
            const dropdown = { channel: channelChooser, icon: iconChooser, offset: offsetChooser }[data.dropdown]
            const spy = { channel: channelChanged, icon: iconChanged, offset: offsetChanged }[data.dropdown]
            dropdown.val = data.val === 0 ? 5 % dropdown.options.length : 0
            pressMoveRelease(dropdown, data.press, data.release)
            if (data.val < 0) {
                compare(spy.count, 0, "nothing chosen")
            } else {
                compare(spy.count, 1, "one changed() per choice")
                compare(dropdown.val, data.val)
            }
            compare(entriesOf(dropdown).length, 0, "no entries left after the press")
        }

        function test_sameChoiceStillReports() {
            mouseClick(channelChooser, 35, 20)
            compare(entriesOf(channelChooser).length, 0, "entries leave the face with the release")
            mouseClick(channelChooser, 35, 20)
            compare(channelChanged.count, 2)
            compare(channelChooser.val, 0)
        }

        function test_openListLayout_data() {
            return [{ tag: "without labels", dropdown: "channel", step: 41, height: 40, iconSize: 24, label: false, count: 8 },
                    { tag: "with labels", dropdown: "icon", step: 45, height: 44, iconSize: 16, label: true, count: 2 }]
        }

        function test_openListLayout(data) {
            const dropdown = data.dropdown === "channel" ? channelChooser : iconChooser
            mousePress(dropdown, 35, 20)
            const entries = entriesOf(dropdown)
            compare(entries.length, data.count)
            for (let i = 0; i < entries.length; ++i) {
                compare([entries[i].x, entries[i].y, entries[i].width, entries[i].height], [0, data.step * i, 70, data.height])
                compare([entries[i].listId, entries[i].iconSize, entries[i].showLabel], [i, data.iconSize, data.label])
                compare(entries[i].optLabel, dropdown.options[i])
                compare(entries[i].doHighlight, i === 0, "the entry under the press lights up at once")
            }
            mouseRelease(dropdown, 35, 20)
        }

        function test_channelHighlightWhileOpen() {
            mousePress(channelChooser, 35, 20)
            mouseMove(channelChooser, 35, 5 * 41 + 20)
            compare(uvChannelList.calls[uvChannelList.calls.length - 1].args, [5])
            verify(entriesOf(channelChooser)[5].doHighlight)
            verify(!entriesOf(channelChooser)[0].doHighlight)
            mouseMove(channelChooser, 120, 5 * 41 + 20)
            compare(uvChannelList.calls[uvChannelList.calls.length - 1].args, [-1], "off the list: all tiles dimmed")
            mouseMove(channelChooser, 35, 2 * 41 + 20)
            compare(uvChannelList.calls[uvChannelList.calls.length - 1].args, [2])
            mouseRelease(channelChooser, 35, 2 * 41 + 20)
            compare(uvChannelList.calls[uvChannelList.calls.length - 1].args, [-1], "released: all tiles dimmed")
            compare(channelChooser.val, 2)
        }

        function test_choosersWithoutNotifyLightNoTile() {
            pressMoveRelease(offsetChooser, [35, 20], [35, 100])
            pressMoveRelease(iconChooser, [35, 20], [35, 50])
            compare(uvChannelList.calls.length, 0)
        }

        function test_cancelChoosesNothing() {
            mousePress(channelChooser, 35, 20)
            mouseMove(channelChooser, 35, 3 * 41 + 20)
            channelChooser.visible = false
            channelChooser.visible = true
            mouseRelease(channelChooser, 35, 3 * 41 + 20)
            compare(channelChanged.count, 0)
            compare(entriesOf(channelChooser).length, 0)
            compare(uvChannelList.calls[uvChannelList.calls.length - 1].args, [-1], "cancelled: all tiles dimmed")
        }

        // The face takes the mixed colour; the open entries keep the dropdown colours.
        function test_mixedValueFace_data() {
            return [{ tag: "dark", theme: 0 }, { tag: "light", theme: 1 }]
        }

        function test_mixedValueFace(data) {
            Style.setTheme(data.theme)
            waitForRendering(channelChooser)
            compare(rgb(grabImage(channelChooser).pixel(4, 4)), rgb(Style.comboBGColor))
            channelChooser.uniqueValue = false
            waitForRendering(channelChooser)
            const facePixel = rgb(grabImage(channelChooser).pixel(4, 4))
            if (data.theme === 1) {
                compare(facePixel, rgb(Style.mixedValueColor))
            } else {
                // Translucent: a dark red over what lies beneath the face.
                verify(facePixel[0] > facePixel[1] + 60 && facePixel[0] > facePixel[2] + 30, facePixel)
            }
            mousePress(channelChooser, 35, 20)
            waitForRendering(root)
            const image = grabImage(root)
            compare(rgb(image.pixel(20 + 4, 20 + 4)), rgb(Style.comboBGHoverColor), "entry under the pointer")
            compare(rgb(image.pixel(20 + 4, 20 + 41 + 4)), rgb(Style.comboBGColor), "other entries")
            mouseRelease(channelChooser, 35, 20)
            channelChooser.uniqueValue = true
            Style.setTheme(0)
        }

        function dragTile(target) {
            preview.x = 0
            preview.y = 0
            preview.Drag.active = true
            const point = target.mapToItem(preview.parent, 35, 22)
            preview.x = point.x - 10
            preview.y = point.y - 10
            const result = preview.Drag.drop()
            preview.Drag.active = false
            preview.x = 0
            preview.y = 0
            return result
        }

        function test_uvTileDropsOnlyWhereAccepted() {
            dragTile(channelChooser)
            compare(channelChooser.val, 6)
            compare(channelChanged.count, 1)
            dragTile(offsetChooser)
            compare(offsetChooser.val, 0, "the default keys take no drop")
            compare(offsetChanged.count, 0)
        }

        function test_dropWithoutATileChangesNothing() {
            failOnWarning(/.?/)
            const stray = createTemporaryQmlObject(
                "import QtQuick\nRectangle { width: 10; height: 10; Drag.keys: [\"text/UVDrop\"] }", root)
            stray.Drag.active = true
            const point = channelChooser.mapToItem(root, 35, 22)
            stray.x = point.x
            stray.y = point.y
            stray.Drag.drop()
            stray.Drag.active = false
            compare(channelChanged.count, 0)
            compare(channelChooser.val, 0)
        }
    }
}
