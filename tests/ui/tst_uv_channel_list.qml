import QtQuick
import QtTest
import Tarvolo 1.0
import QuennixTest
import "mocks"

WindowRoot {
    id: root

    RendererMock { id: renderer }
    SettingsGuiMock { id: settingsGui }
    SignalingMock { id: signaling }
    PanelMock { id: unwrapMenu }
    FontLoader { id: roboto_medium; source: "qrc:/Tarvolo/assets/fonts/Roboto-Medium.ttf" }
    FontLoader { id: roboto_regular; source: "qrc:/Tarvolo/assets/fonts/Roboto-Regular.ttf" }

    UVChannelList { id: uvChannelList }

    // A channel chooser of the pack panel: takes a dropped tile and lights up tiles while open.
    Dropdown {
        id: targetChooser
        x: 20; y: 20
        options: ["0", "1", "2", "3", "4", "5", "6", "7"]
        displayItems: options
        notifyUVChannelList: true
        acceptsDrop: ["text/UVDrop"]
    }
    SignalSpy { id: targetChanged; target: targetChooser; signalName: "changed" }

    // A dragged item standing in for the platform drag: its source is whatever the case names.
    Rectangle {
        id: dragged
        width: 2; height: 2
        Drag.keys: ["text/UVDrop"]
        Drag.hotSpot.x: 1
        Drag.hotSpot.y: 1
    }
    // A drag with the key that starts from no tile.
    Item { id: foreignSource }

    readonly property string multiple: "#►multiple◄#"

    function tile(c) { return uvChannelList.uvChannelItems[c] }
    function part(c, name) { return testCase.findChild(tile(c), name) }
    function activeTiles() {
        const result = []
        for (let c = 0; c < 8; ++c)
            if (tile(c).active)
                result.push(c)
        return result
    }
    function namesText(overrides) {
        const names = { editable: true }
        for (let c = 0; c < 8; ++c)
            names["c" + c] = "uv" + c
        return JSON.stringify(Object.assign(names, overrides || {}))
    }
    function rgba(colour) {
        const c = Qt.lighter(colour, 1)
        return [c.a, c.r, c.g, c.b].map(v => Math.round(v * 255))
    }

    TestCase {
        id: testCase
        name: "UVChannelList"
        when: windowShown

        function init() {
            uvChannelList.switchToChannel(0)
            renderer.channelCallResult = true
            renderer.currentSceneId = "00000000-0000-0000-0000-000000000000"
            renderer.clear()
            signaling.clear()
            unwrapMenu.clear()
            root.forceActiveFocus()
        }

        // Brings a tile's preview into the window (the column is taller than the window).
        function scrollTo(c) {
            const flick = testCase.findChild(uvChannelList, "unwrapScroller")
            flick.contentY = Math.min(c * 214, flick.contentHeight - flick.height)
            wait(0)
        }

        // Must run first: the state before any scene.
        function test_0_startState() {
            compare(uvChannelList.width, 224, "tiles plus the always-on scroll bar")
            compare(uvChannelList.uvChannelItems.length, 8)
            for (let c = 0; c < 8; ++c) {
                compare(tile(c).name, "Channel " + c)
                compare(tile(c).nameEditable, false)
                compare([tile(c).width, tile(c).height], [216, 214])
            }
            compare(activeTiles(), [0])
            // A click on a name that cannot be edited yet leaves the field without focus.
            mouseClick(part(1, "nameArea"), 20, 20)
            verify(!part(1, "nameEdit").activeFocus)
            compare(testCase.findChild(uvChannelList, "unwrapScroller").contentHeight, 1712)
        }

        function test_switchToChannel_data() {
            return [
                { tag: "below range", channel: -2, shown: 0 },
                { tag: "first", channel: 0, shown: 0 },
                { tag: "middle", channel: 5, shown: 5 },
                { tag: "above range", channel: 9, shown: 7 },
            ]
        }
        function test_switchToChannel(data) {
            uvChannelList.switchToChannel(data.channel)
            compare(activeTiles(), [data.shown])
            compare(renderer.callsNamed("switchUVMap").map(call => call.args), [[data.shown]])
        }

        function test_displayOutsideTheChannelsLeavesNoTileActive() {
            uvChannelList.displayAsActive(8)
            compare(activeTiles(), [])
        }

        function test_clicksOnATile() {
            scrollTo(5)
            mouseClick(part(5, "previewArea"), 70, 70)
            compare(activeTiles(), [5])
            compare(renderer.callsNamed("switchUVMap").map(call => call.args), [[5]])
            mouseClick(part(5, "deleteArea"), 12, 12)
            compare(renderer.callsNamed("removeUVMap").map(call => call.args), [[5]])
            // Select modified: the viewport draws the new selection, the pack panel and every tile's name
            // show it.
            renderer.clear()
            renderer.uvNames = namesText({ c5: "modifiedOnes" })
            mouseClick(part(5, "selectModifiedArea"), 12, 12)
            compare(signaling.calls.map(call => [call.name, call.args]), [["selectModified", [5]]])
            compare(renderer.calls.map(call => call.name), ["requestSynchronize", "getUVNames"])
            compare(unwrapMenu.calls.map(call => call.name), ["updateSettings"])
            compare([tile(0).name, tile(5).name, tile(5).nameEditable], ["uv0", "modifiedOnes", true])
            compare(activeTiles(), [5], "the buttons don't switch channels")
        }

        // Every case gives the shown name and the names written back (at most one).
        function test_updateChannelName_data() {
            return [
                { tag: "plain name", name: "base", typed: null, shown: "base", mixed: false, sent: [] },
                { tag: "mixed names", name: multiple, typed: null, shown: "Multiple Names", mixed: true, sent: [] },
                { tag: "mixed names, edit ended untouched", name: multiple, typed: "", end: "return",
                  shown: "Multiple Names", mixed: true, sent: [] },
                { tag: "plain name, edit ended untouched", name: "base", typed: "", end: "focus",
                  shown: "base", mixed: false, sent: [] },
                { tag: "typed and Return", name: "base", typed: "2", end: "return",
                  shown: "base2", mixed: false, sent: [[2, "base2"]] },
                { tag: "typed over mixed names and focus lost", name: multiple, typed: "X", end: "focus",
                  shown: "Multiple NamesX", mixed: false, sent: [[2, "Multiple NamesX"]] },
                { tag: "names arrive during typing", name: "base", typed: "2", end: "names",
                  shown: "other", mixed: false, sent: [] },
                { tag: "mixed names arrive during typing", name: "base", typed: "2", end: "mixed names",
                  shown: "Multiple Names", mixed: true, sent: [] },
            ]
        }
        function test_updateChannelName(data) {
            scrollTo(2)
            uvChannelList.updateChannelNames(namesText({ c2: data.name }))
            const edit = part(2, "nameEdit")
            if (data.typed !== null) {
                mouseClick(part(2, "nameArea"), 140, 20)
                verify(edit.activeFocus, "an editable name takes the focus on a click")
                edit.cursorPosition = edit.text.length
                for (const ch of data.typed)
                    keyClick(ch)
                if (data.end === "return")
                    keyClick(Qt.Key_Return)
                else if (data.end === "focus")
                    root.forceActiveFocus()
                else if (data.end === "names")
                    uvChannelList.updateChannelNames(namesText({ c2: "other" }))
                else if (data.end === "mixed names")
                    uvChannelList.updateChannelNames(namesText({ c2: multiple }))
                verify(!edit.activeFocus, "the edit has ended")
            }
            compare(edit.text, data.shown)
            compare(tile(2).nameMismatch, data.mixed)
            compare(rgba(part(2, "nameArea").color), rgba(data.mixed ? Style.mixedValueColor : "#00000000"))
            compare(renderer.callsNamed("updateUVName").map(call => call.args), data.sent)
            compare(tile(1).name, "uv1", "other tiles show their own names")
            const endedByNames = data.end === "names" || data.end === "mixed names"
            compare(tile(2).nameEditable, !endedByNames, "names arriving during an edit lock the name")
        }

        function test_renamingBackToTheFirstNameIsSent() {
            scrollTo(2)
            uvChannelList.updateChannelNames(namesText({ c2: "a" }))
            const edit = part(2, "nameEdit")
            for (const typed of [Qt.Key_B, Qt.Key_Backspace]) {
                mouseClick(part(2, "nameArea"), 140, 20)
                edit.cursorPosition = edit.text.length
                keyClick(typed)
                keyClick(Qt.Key_Return)
            }
            compare(renderer.callsNamed("updateUVName").map(call => call.args), [[2, "ab"], [2, "a"]])
        }

        // Where the pointer rests on inactive tile 2 against the opacities of its name, select button and
        // trash, and whether the label row darkens.
        function test_hoverOpacities_data() {
            return [
                { tag: "elsewhere", over: null, opacities: [0.3, 0.3, 0.3], dark: false },
                { tag: "name", over: "nameArea", opacities: [1, 0.3, 0.3], dark: true },
                { tag: "select button", over: "selectModifiedArea", opacities: [0.3, 1, 0.3], dark: false },
                { tag: "trash", over: "deleteArea", opacities: [0.3, 0.3, 1], dark: false },
            ]
        }
        function test_hoverOpacities(data) {
            scrollTo(2)
            mouseMove(root, 5, 5)
            if (data.over)
                mouseMove(part(2, data.over), 10, 10)
            const parts = ["nameArea", "selectModifiedArea", "deleteArea"]
            compare(parts.map(name => part(2, name).opacity), data.opacities)
            compare(rgba(part(2, "nameArea").parent.color), rgba(data.dark ? Style.dimmColor : "#00000000"))
            compare(parts.map(name => part(0, name).opacity), [1, 1, 1], "the active tile")
            mouseMove(root, 5, 5)
        }

        function test_updateAllChannelIcons() {
            renderer.currentSceneId = "0123abcd-0000-0000-0000-000000000001"
            uvChannelList.updateAllChannelIcons()
            const first = String(part(3, "uvImage").source)
            verify(first.toLowerCase().startsWith("image://generatedimage/0123abcd-0000-0000-0000-000000000001/3?"), first)
            uvChannelList.updateAllChannelIcons()
            verify(String(part(3, "uvImage").source) !== first, "a repeated request is a new address")
            renderer.currentSceneId = "00000000-0000-0000-0000-000000000000"
            uvChannelList.updateAllChannelIcons()
            for (let c = 0; c < 8; ++c)
                compare(String(part(c, "uvImage").source), "")
        }

        function test_highlightChannel() {
            uvChannelList.highlightChannel(3)
            tryVerify(() => rgba(part(3, "previewArea").color).join() === rgba(Style.highlightSwitch).join(), 1000)
            for (const c of [0, 2, 4, 7])
                compare(rgba(part(c, "previewArea").color), rgba("#20000000"))
            uvChannelList.highlightChannel(-1)
            tryVerify(() => rgba(part(3, "previewArea").color).join() === rgba("#20000000").join(), 1500)
        }

        function test_chooserLightsUpTheTileUnderThePointer() {
            const lit = c => rgba(part(c, "previewArea").color).join() === rgba(Style.highlightSwitch).join()
            const resting = c => rgba(part(c, "previewArea").color).join() === rgba("#20000000").join()
            mousePress(targetChooser, 30, 20)
            mouseMove(targetChooser, 30, 20 + 41 * 3)
            tryVerify(() => lit(3), 1000)
            verify(resting(0), "the entry left behind fades back")
            mouseRelease(targetChooser, 30, 20 + 41 * 3)
            compare(targetChooser.val, 3)
            tryVerify(() => resting(3), 1500)
            targetChooser.val = 0
        }

        // Drops on channel 3's preview, by position in the preview, from channel 1 unless the case says
        // otherwise; the quick pack reports its start only when the core took it.
        function test_dropZones_data() {
            return [
                { tag: "upper left swaps", at: [20, 20], calls: [["swapUV", [1, 3]]] },
                { tag: "upper right copies", at: [120, 20], calls: [["copyUV", [1, 3]]] },
                { tag: "lower half quick-packs", at: [72, 100], calls: [["quickPack", [1, 3]]], started: 1 },
                { tag: "quick pack refused", at: [72, 100], result: false, calls: [["quickPack", [1, 3]]] },
                { tag: "gap between upper zones", at: [72, 30], calls: [] },
                { tag: "left columns of the lower half", at: [1, 100], calls: [] },
                { tag: "top row", at: [40, 0], calls: [] },
                { tag: "bottom row", at: [40, 143.5], calls: [] },
                { tag: "from its own tile", at: [20, 20], from: 3, calls: [["swapUV", [3, 3]]] },
                { tag: "from outside the application", at: [20, 20], from: -1, calls: [] },
            ]
        }
        function test_dropZones(data) {
            scrollTo(3)
            if (data.result === false)
                renderer.channelCallResult = false
            const from = data.from === undefined ? 1 : data.from
            dragged.Drag.source = from < 0 ? foreignSource : part(from, "previewArea")
            const target = part(3, "previewArea")
            const at = target.mapToItem(root, data.at[0], data.at[1])
            dragged.x = at.x - 1
            dragged.y = at.y - 1
            dragged.Drag.active = true
            dragged.Drag.drop()
            dragged.Drag.active = false
            compare(renderer.calls.map(call => [call.name, call.args]), data.calls)
            compare(unwrapMenu.callsNamed("quickPackStarted").length, data.started || 0)
        }

        function test_onlyTheHoveredZoneShowsItsOverlay() {
            scrollTo(3)
            dragged.Drag.source = part(1, "previewArea")
            const target = part(3, "previewArea")
            const overlays = ["splitSwap", "splitCopy", "splitPack"].map(name => testCase.findChild(tile(3), name))
            const cases = [[[20, 20], [true, false, false]], [[120, 20], [false, true, false]],
                           [[72, 100], [false, false, true]], [[72, 30], [false, false, false]]]
            dragged.Drag.active = true
            for (const [point, shown] of cases) {
                const at = target.mapToItem(root, point[0], point[1])
                dragged.x = at.x - 1
                dragged.y = at.y - 1
                wait(0)
                compare(overlays.map(o => o.visible), shown, point.join())
            }
            dragged.Drag.active = false
            compare(overlays.map(o => o.visible), [false, false, false])
        }

        // Real pointer input: the tile's drag is a platform drag. Tile 0 dropped on the lower half of tile 1
        // quick-packs, and the tile takes the next click again (the drag released its mouse area).
        function test_platformDragEndsCleanly() {
            if (!SystemPointer.available())
                skip("needs xdotool and an X server")
            unwrapMenu.clear()
            testCase.findChild(uvChannelList, "unwrapScroller").contentY = 0
            uvChannelList.switchToChannel(0)
            renderer.clear()
            // The column slides in at start.
            tryVerify(() => part(0, "previewArea").mapToItem(uvChannelList, 0, 0).x === 35, 2000)
            const p = point => [String(Math.round(point.x)), String(Math.round(point.y))]
            const dragScript = (from, to) => ["mousemove"].concat(p(from), ["sleep", "0.3", "mousedown", "1",
                "sleep", "0.2", "mousemove"], p(Qt.point(from.x, from.y + 10)), ["sleep", "0.2",
                "mousemove"], p(Qt.point(from.x, from.y + 40)), ["sleep", "0.3",
                "mousemove"], p(to), ["sleep", "0.3",
                "mousemove"], p(Qt.point(to.x + 2, to.y + 2)), ["sleep", "0.3", "mouseup", "1"])
            verify(SystemPointer.play(dragScript(part(0, "previewArea").mapToGlobal(72, 72),
                                                 part(1, "previewArea").mapToGlobal(72, 110))))
            tryVerify(() => renderer.callsNamed("quickPack").length > 0, 8000, "the drop reached the zone")
            compare(renderer.callsNamed("quickPack").map(call => call.args), [[0, 1]])
            compare(unwrapMenu.callsNamed("quickPackStarted").length, 1)
            tryVerify(() => !findChild(tile(0), "dragArea").pressed, 3000, "the drag released the mouse area")
            const click = part(0, "previewArea").mapToGlobal(40, 40)
            renderer.clear()
            verify(SystemPointer.play(["mousemove"].concat(p(click), ["sleep", "0.3", "click", "1"])))
            tryVerify(() => renderer.callsNamed("switchUVMap").length > 0, 5000, "a click after the drag")
            compare(renderer.callsNamed("switchUVMap").map(call => call.args), [[0]])
            // And a second drag, the other way.
            renderer.clear()
            verify(SystemPointer.play(dragScript(part(1, "previewArea").mapToGlobal(72, 100),
                                                 part(0, "previewArea").mapToGlobal(20, 20))))
            tryVerify(() => renderer.callsNamed("swapUV").length > 0, 8000, "the second drop")
            compare(renderer.callsNamed("swapUV").map(call => call.args), [[1, 0]])
            // Onto its own tile: the core gets equal channels.
            renderer.clear()
            verify(SystemPointer.play(dragScript(part(0, "previewArea").mapToGlobal(72, 100),
                                                 part(0, "previewArea").mapToGlobal(120, 20))))
            tryVerify(() => renderer.callsNamed("copyUV").length > 0, 8000, "the drop on its own tile")
            compare(renderer.callsNamed("copyUV").map(call => call.args), [[0, 0]])
            // Onto the channel chooser: it takes the tile's channel.
            targetChanged.clear()
            verify(SystemPointer.play(dragScript(part(2, "previewArea").mapToGlobal(72, 72),
                                                 targetChooser.mapToGlobal(30, 20))))
            tryCompare(targetChanged, "count", 1, 8000)
            compare(targetChooser.val, 2)
            // The system pointer stays where it is: out of the way of the following tests.
            SystemPointer.play(["mousemove", "0", "0"])
        }
    }
}
