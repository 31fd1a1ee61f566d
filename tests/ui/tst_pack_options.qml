import QtQuick
import QtTest
import Tarvolo 1.0
import "mocks"
import "ItemSearch.js" as ItemSearch

// The pack panel's option pages with the shared row and the tiles popup, inside a stand-in for the pack
// panel that forwards the dimmer calls as the real one does.
WindowRoot {
    id: root

    WorkbenchRendererMock { id: renderer }
    StoringSettingsGuiMock { id: settingsGui }
    SignalingMock { id: signaling }
    UVChannelListMock { id: uvChannelList }
    PanelMock { id: message_panel }
    PanelMock { id: dashboard }
    PanelMock { id: loaderOverlay }
    PanelMock { id: unwrapMenu }
    PanelMock { id: initLogo }
    FontLoader { id: roboto_medium; source: "qrc:/Tarvolo/assets/fonts/Roboto-Medium.ttf" }
    FontLoader { id: roboto_regular; source: "qrc:/Tarvolo/assets/fonts/Roboto-Regular.ttf" }

    Recorder {
        id: unwrapMenuRoot
        x: 40; y: 10; width: 256; height: 560

        function enableDimmer() { record("enableDimmer", arguments); packArea.enableDimmer() }
        function disableDimmer() { record("disableDimmer", arguments); packArea.disableDimmer() }

        OptionsAreaPack { id: packArea }
    }

    UVChannelTileMock { id: tile; x: 600; y: 500; channel: 5 }

    function findItem(item, test) { return ItemSearch.findItem(item, test) }
    function named(name) { return findItem(packArea, item => item.name === name) }
    function dropdownWith(option) {
        return findItem(packArea, item => item.options !== undefined && item.options[0] === option)
    }
    function sharedRow() { return findItem(packArea, item => item.updateFromSettings !== undefined && item !== packArea) }
    function tiles() { return findItem(packArea, item => item.updateTiling !== undefined) }
    function tilesGrid() { return findItem(tiles(), item => item.notifySelected !== undefined) }
    function listOf(items) { return Array.prototype.slice.call(items) }
    function tilesSpinners() {
        return listOf(tiles().children[1].children[0].children[2].children).filter(c => c.decimals !== undefined)
    }
    function packDimmer() { return packArea.children[1] }
    function buttonUVTile() { return findItem(packArea, item => item.text === "Tile UVs") }
    function spinButton(row, up) {
        const box = row.children[3].children[0]
        return up ? box.up.indicator : box.down.indicator
    }
    function selectedCells() {
        return listOf(tilesGrid().tileElements).filter(cell => cell.selected).map(cell => cell.idX + "," + cell.idY).sort()
    }

    readonly property var storedSettings: ({
        unwrapMode: 1, uniqueUnwrapMode: false, sourceMapChannel: 2, uniqueSourceMapChannel: true,
        targetMapChannel: 6, uniqueTargetMapChannel: false,
        width: 2048, height: 2048, padding: 4.5, density: 12.25, useDensity: true, packMode: 1, rotation: 3,
        preRotate: false, combine: false, rescale: false, fullRotation: true, tilesX: 3, tilesY: 2,
        uniqueWidth: true, uniquePadding: false, uniqueDensity: false
    })

    TestCase {
        name: "PackOptions"
        when: windowShown

        function init() {
            root.hasUnwrapper = false
            // The column lays its rows out anew before the next frame.
            tryCompare(packArea, "height", 493)
            if (tiles().visible)
                tiles().hide()
            packArea.updateFromSettings(root.storedSettings)
            settingsGui.clear()
            settingsGui.tilesX = 0
            settingsGui.tilesY = 0
            unwrapMenuRoot.clear()
            uvChannelList.clear()
        }

        function test_layoutFollowsTheEdition_data() {
            return [
                { tag: "packing", hasUnwrapper: false, height: 493, button: [170, 80], popup: [38, 126] },
                { tag: "unwrapping", hasUnwrapper: true, height: 423, button: [170, 10], popup: [38, 56] },
            ]
        }

        function test_layoutFollowsTheEdition(data) {
            root.hasUnwrapper = data.hasUnwrapper
            compare(sharedRow().visible, !data.hasUnwrapper)
            tryCompare(packArea, "height", data.height)
            const button = buttonUVTile().mapToItem(packArea, 0, 0)
            compare([button.x, button.y, buttonUVTile().width, buttonUVTile().height], data.button.concat([70, 44]))
            compare(buttonUVTile().background.radius, 0)
            mouseClick(buttonUVTile())
            verify(tiles().visible)
            compare([tiles().x, tiles().y, tiles().width, tiles().height], data.popup.concat([180, 260]))
            compare(packDimmer().y, 69, "the shared row stays operable")
        }

        function test_showingSettingsCallsNoSetter() {
            packArea.updateFromSettings({ unwrapMode: 0, uniqueUnwrapMode: true, sourceMapChannel: 0,
                uniqueSourceMapChannel: true, targetMapChannel: 0, uniqueTargetMapChannel: true,
                width: 1024, padding: 2, density: 0, useDensity: false, packMode: 0, rotation: 1,
                preRotate: true, combine: true, rescale: true, fullRotation: false, tilesX: 1, tilesY: 1 })
            packArea.updateFromSettings(root.storedSettings)
            compare(settingsGui.setterCalls(), [])
            compare([named("Size").getValue(), named("Padding").getValue(), named("Texel Density").getValue()],
                    [2048, 4.5, 12.25])
            verify(named("Padding").children[3].uniqueValue, "the area marks nothing as mixed")
            verify(named("Texel Density").children[2].checked)
            compare([dropdownWith("Efficient").val, dropdownWith("Rotation").val], [1, 3])
            compare([named("Pre-Rotate").enabled, named("Combine").enabled, named("Rescale").enabled,
                     named("Full Rotation").enabled], [false, false, false, true])
            compare(tilesSpinners().map(s => s.val), [3, 2])
            compare(selectedCells(), ["0,0", "0,1", "1,0", "1,1", "2,0", "2,1"])
            const mode = dropdownWith("Pack"), source = dropdownWith("Source"), target = dropdownWith("Target")
            compare([mode.val, source.val, target.val], [1, 2, 6])
            compare([mode.uniqueValue, source.uniqueValue, target.uniqueValue], [false, true, false])
        }

        // Every user edit calls exactly its setters, in order.
        function test_editCallsItsSetters_data() {
            return [
                { tag: "size step", edit: () => mouseClick(spinButton(named("Size"), true), 8, 8),
                  calls: ["setWidth(2176)", "setHeight(2176)"] },
                { tag: "padding step", edit: () => mouseClick(spinButton(named("Padding"), false), 8, 8),
                  calls: ["setPadding(4.4)"] },
                { tag: "density step", edit: () => mouseClick(spinButton(named("Texel Density"), true), 8, 8),
                  calls: ["setDensity(22.25)"] },
                { tag: "density check box", edit: () => mouseClick(named("Texel Density").children[2]),
                  calls: ["setUseDensity(false)"] },
                { tag: "pre-rotate", edit: () => mouseClick(named("Pre-Rotate").children[2]), calls: ["setPreRotate(true)"] },
                { tag: "combine", edit: () => mouseClick(named("Combine").children[2]), calls: ["setCombine(true)"] },
                { tag: "rescale", edit: () => mouseClick(named("Rescale").children[2]), calls: ["setRescale(true)"] },
                { tag: "full rotation", edit: () => mouseClick(named("Full Rotation").children[2]),
                  calls: ["setFullRotation(false)"] },
                { tag: "pack mode", edit: () => choose(dropdownWith("Efficient"), 0), calls: ["setPackMode(0)"] },
                { tag: "rotation", edit: () => choose(dropdownWith("Rotation"), 1), calls: ["setRotation(1)"] },
                { tag: "mode", edit: () => choose(dropdownWith("Pack"), 0), calls: ["setUnwrapMode(0)"] },
                { tag: "mode shown already", edit: () => choose(dropdownWith("Pack"), 1), calls: ["setUnwrapMode(1)"] },
                { tag: "source", edit: () => choose(dropdownWith("Source"), 3), calls: ["setSourceMapChannel(3)"] },
                { tag: "target", edit: () => choose(dropdownWith("Target"), 7), calls: ["setTargetMapChannel(7)"] },
            ]
        }

        function choose(dropdown, index) {
            const spacing = dropdown.hasLabelInDropdown ? 45 : 41
            mousePress(dropdown, 35, 20)
            mouseMove(dropdown, 35, spacing * index + 20)
            mouseRelease(dropdown, 35, spacing * index + 20)
        }

        function test_editCallsItsSetters(data) {
            data.edit()
            compare(settingsGui.setterCalls(), data.calls)
        }

        function test_choiceClearsTheMixedMarker() {
            const mode = dropdownWith("Pack"), target = dropdownWith("Target")
            verify(!mode.uniqueValue)
            choose(mode, 1)
            verify(mode.uniqueValue, "the face is no longer marked as mixed")
            choose(target, 6)
            verify(target.uniqueValue)
            compare(settingsGui.setterCalls(), ["setUnwrapMode(1)", "setTargetMapChannel(6)"])
        }

        function test_channelChoiceLightsTheChannelList() {
            const source = dropdownWith("Source")
            mousePress(source, 35, 20)
            mouseMove(source, 35, 41 * 4 + 20)
            compare(uvChannelList.callsNamed("highlightChannel").slice(-1)[0].args, [4])
            mouseRelease(source, 35, 41 * 4 + 20)
            compare(uvChannelList.callsNamed("highlightChannel").slice(-1)[0].args, [-1])
        }

        function test_uvTileDrop() {
            const target = dropdownWith("Target"), mode = dropdownWith("Pack")
            tile.dropOn(target, 35, 22)
            compare(target.val, 5)
            verify(target.uniqueValue)
            tile.dropOn(mode, 35, 22)
            compare(mode.val, 1)
            compare(settingsGui.setterCalls(), ["setTargetMapChannel(5)"])
        }

        function test_modeEntriesFollowTheEdition() {
            const mode = dropdownWith("Pack")
            compare(mode.options, ["Pack", "Keep"])
            compare(mode.displayItems, [Style.iconUnwrapPack, Style.iconUnwrapKeep])
            root.hasUnwrapper = true
            compare(mode.options, ["Hard", "Organic", "Mosaic", "Pack", "Keep"])
            compare(mode.displayItems.map(path => path.replace(/.*\//, "")),
                    ["hard.svg", "organic_light.svg", "mosaic_light.svg", "pack_light.svg", "pack_keep_light.svg"])
            packArea.updateFromSettings(Object.assign({}, root.storedSettings, { unwrapMode: 0, packMode: 0 }))
            compare(mode.val, 1, "the unwrapping edition's row lives on the other page")
            compare(dropdownWith("Efficient").val, 0)
        }

        function test_unitTypeLabel() {
            compare(named("Texel Density").description, "Pixels per unit")
            renderer.sceneUnitType = "in"
            packArea.updateUnitTypeLabel()
            compare(named("Texel Density").description, "Pixels per in")
            renderer.sceneUnitType = "m"
            packArea.updateUnitTypeLabel()
        }

        function test_emptyPartsSwallowClicksAndWheel() {
            const shield = packArea.children[0]
            compare(shield.acceptedButtons, Qt.LeftButton | Qt.RightButton | Qt.MiddleButton)
            const under = createTemporaryQmlObject(
                "import QtQuick; MouseArea { property int hits: 0; anchors.fill: parent; z: -1; " +
                "acceptedButtons: Qt.AllButtons; onPressed: hits++; onWheel: hits++ }", unwrapMenuRoot)
            mouseClick(packArea, 250, 480, Qt.RightButton)
            mouseWheel(packArea, 250, 480, 0, 120)
            compare(under.hits, 0)
        }

        // Tiles popup.

        function test_popupOpensAndClosesWithItsDimmers_data() {
            return [
                { tag: "toggle twice", close: () => tiles().toggle(), open: () => tiles().toggle() },
                { tag: "close icon", close: () => mouseClick(tiles().children[1].children[0].children[0].children[1]),
                  open: () => mouseClick(buttonUVTile()) },
            ]
        }

        function test_popupOpensAndClosesWithItsDimmers(data) {
            data.open()
            verify(tiles().visible)
            verify(packDimmer().visible)
            data.close()
            verify(!tiles().visible)
            verify(!packDimmer().visible)
            compare(unwrapMenuRoot.calls.map(call => call.name), ["enableDimmer", "disableDimmer"])
        }

        function test_closeIconOpacity() {
            tiles().display()
            const icon = tiles().children[1].children[0].children[0].children[1]
            compare([icon.width, icon.height], [12, 12])
            compare(icon.opacity, 0.7)
            mouseMove(icon, 6, 6)
            compare(icon.opacity, 1.0)
            mouseMove(tiles(), 90, 200)
            compare(icon.opacity, 0.7)
        }

        function test_popupFollowsAMovedPanel() {
            tiles().display()
            tiles().hide()
            unwrapMenuRoot.x = 300
            tiles().display()
            compare([tiles().x, tiles().y], [38, 126])
            unwrapMenuRoot.x = 40
        }

        // Grid cells are 17 px. A pointer on the grid's very bottom (right) edge reports row -1 (column 10);
        // such reports come as the grid sends them: the cell, then its own marking.
        function test_gridClick_data() {
            return [
                { tag: "column 2 of the bottom row", at: [40, 160], calls: ["setTilesX(3)", "setTilesY(1)"], spinners: [3, 1],
                  cells: ["0,0", "1,0", "2,0"] },
                { tag: "bottom edge", report: [0, -1], calls: ["setTilesX(1)", "setTilesY(1)"], spinners: [1, 1],
                  cells: ["0,0"] },
                { tag: "right edge", report: [10, 0], calls: ["setTilesX(10)", "setTilesY(1)"], spinners: [10, 1],
                  cells: ["0,0", "1,0", "2,0", "3,0", "4,0", "5,0", "6,0", "7,0", "8,0", "9,0"] },
                { tag: "top left", at: [0, 0], calls: ["setTilesX(1)", "setTilesY(10)"], spinners: [1, 10],
                  cells: ["0,0", "0,1", "0,2", "0,3", "0,4", "0,5", "0,6", "0,7", "0,8", "0,9"] },
            ]
        }

        function test_gridClick(data) {
            tiles().display()
            if (data.report) {
                tilesGrid().changed(data.report[0], data.report[1])
                tilesGrid().notifySelected(data.report[0], data.report[1])
            } else {
                mouseClick(tilesGrid(), data.at[0], data.at[1])
            }
            compare(settingsGui.setterCalls(), data.calls)
            compare(tilesSpinners().map(s => s.val), data.spinners)
            // The grid marks the clicked cell itself, then the stored block shows.
            tryVerify(() => selectedCells().join(" ") === data.cells.join(" "), 1000, selectedCells().join(" "))
        }

        function typeInto(spinner, text) {
            mouseClick(spinner, 30, 17)
            for (const c of text)
                keyClick(c)
            keyClick(Qt.Key_Return)
        }

        // Typed counts are reported per keystroke; none outside 1..127 reaches the bridge.
        function test_typedCount_data() {
            return [
                { tag: "zero in X", spinner: 0, text: "0", calls: ["setTilesX(1)", "setTilesX(1)"], shown: 1 },
                { tag: "12 in X", spinner: 0, text: "12", calls: ["setTilesX(1)", "setTilesX(12)", "setTilesX(12)"], shown: 12 },
                { tag: "200 in Y", spinner: 1, text: "200", calls: ["setTilesY(2)", "setTilesY(20)", "setTilesY(127)", "setTilesY(127)"],
                  shown: 127 },
            ]
        }

        function test_typedCount(data) {
            tiles().display()
            const spinner = tilesSpinners()[data.spinner]
            compare([spinner.min, spinner.max], [1, 127])
            typeInto(spinner, data.text)
            compare(settingsGui.setterCalls(), data.calls)
            compare(spinner.val, data.shown)
        }

        function test_typedCountMarksTheStoredBlock() {
            settingsGui.tilesY = 2
            tiles().display()
            typeInto(tilesSpinners()[0], "12")
            compare(selectedCells().length, 20, "all ten columns of the two bottom rows")
            verify(selectedCells().indexOf("9,1") >= 0)
        }

        function test_updateTilingShowsCounts() {
            tiles().updateTiling(1, 1)
            compare(selectedCells(), ["0,0"])
            tiles().updateTiling(15, 1)
            compare(tilesSpinners().map(s => s.val), [15, 1])
            compare(selectedCells().length, 10)
            compare(settingsGui.setterCalls(), [])
        }
    }
}
