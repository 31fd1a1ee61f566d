import QtQuick
import QtTest
import Tarvolo 1.0
import QuennixTest
import "mocks"
import "ItemSearch.js" as ItemSearch

// The pack panel beside a stand-in UV channel list (its docking partner), over a stand-in viewport. Every
// test builds a fresh panel, as the window does once at start.
WindowRoot {
    id: root

    height: 900

    WorkbenchRendererMock { id: renderer }
    StoringSettingsGuiMock { id: settingsGui }
    SignalingMock { id: signaling }
    PanelMock { id: message_panel }
    FontLoader { id: roboto_medium; source: "qrc:/Tarvolo/assets/fonts/Roboto-Medium.ttf" }
    FontLoader { id: roboto_regular; source: "qrc:/Tarvolo/assets/fonts/Roboto-Regular.ttf" }

    MouseArea {
        id: viewport

        property int presses: 0
        property int wheels: 0

        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onPressed: presses++
        onWheel: wheels++
    }

    UVChannelListMock {
        id: uvChannelList

        anchors.right: parent.right
        anchors.top: parent.top
        width: 216
        height: parent.height
    }

    Component {
        id: panelComponent

        UnwrapMenu {}
    }

    // What getSelectionSettings reports for the selection, every unique flag set unless overridden.
    function selectionSettings(values) {
        const settings = {
            objectName: "All", unwrapMode: 1, width: 2048, height: 2048, stretch: 0.4, hardAngle: 60,
            keepSeams: true, cutConcave: true, angleConcave: 30, cutConvex: false, angleConvex: 45, cutHoles: true,
            padding: 6.5, packMode: 1, combine: false, rotation: 2, preRotate: true, fullRotation: true,
            rescale: false, density: 12.5, useDensity: true, tilesX: 2, tilesY: 3, sourceMapChannel: 4,
            targetMapChannel: 5
        }
        for (const key of Object.keys(settings))
            settings["unique" + key[0].toUpperCase() + key.slice(1)] = true
        settings.unqueUseDensity = true
        return JSON.stringify(Object.assign(settings, values || {}))
    }

    TestCase {
        id: testCase

        property var panel: null

        function part(name) { return findChild(panel, name) }
        function unwrapArea() { return part("unwrapMenuContents") }
        function packArea() { return part("packMenuContents") }
        function docker() { return part("unwrapMenuDocker") }
        function tabs() { return part("unwrapTabBar") }
        function rowNamed(area, name) { return ItemSearch.findItem(area, item => item.name === name) }
        function position() { return [panel.x, panel.y] }
        // Shows the panel and lets the tab strip lay its buttons out.
        function show(x, y) {
            panel.display(x, y)
            waitForRendering(root)
        }
        // The dimmer of an option area; an area shows (and so its dimmer only shows) while its tab is current.
        function dimmerShown(tab) {
            tabs().setCurrentIndex(tab)
            return (tab === 0 ? unwrapArea() : packArea()).children[1].visible
        }
        function iconName(name) { return part(name).source.toString().replace(/.*\//, "") }
        function clickDock() { mouseClick(part("dockIcon"), 12, 12) }
        function clickMinimize() { mouseClick(part("minmaxIcon"), 12, 12) }
        // Drags the header strip by (dx, dy) in steps, as a hand does; the first step only lifts the panel
        // (the drag threshold), the panel follows the pointer from there.
        function dragHeader(dx, dy) {
            const start = part("dragStrip").mapToItem(root, 60, 18)
            mousePress(root, start.x, start.y)
            mouseMove(root, start.x, start.y + 20)
            for (const f of [0.25, 0.5, 0.75, 1])
                mouseMove(root, start.x + dx * f, start.y + 20 + dy * f)
            mouseRelease(root, start.x + dx, start.y + 20 + dy)
        }
        function fullHeight() { return 36 + 38 + 493 + 72 }

        name: "PackPanel"
        when: windowShown

        function init() {
            root.width = 800
            root.height = 900
            root.hasUnwrapper = false
            renderer.storedOptions = { unwrapMenuDocked: 0 }
            settingsGui.selectionSettings = selectionSettings()
            panel = createTemporaryObject(panelComponent, root)
            renderer.clear()
            settingsGui.clear()
            viewport.presses = 0
            viewport.wheels = 0
        }

        function test_dropShadowBelowThePanel() {
            show(100, 100)
            root.color = "#ffffff"
            waitForRendering(root)
            const image = grabImage(root)
            root.color = "#000000"
            const grey = (x, y) => image.pixel(x, y).r * 255
            const bottom = 100 + fullHeight()
            compare(grey(400, 60), 255)
            verify(grey(228, bottom + 3) < 200, "below the panel: " + grey(228, bottom + 3))
            verify(grey(228, 100 - 4) > grey(228, bottom + 3), "the shadow falls downwards")
        }

        function test_createdHiddenOnTheUnwrapTab() {
            compare([panel.visible, tabs().currentIndex, panel.minimized, docker().docked], [false, 0, false, false])
            compare([panel.width, panel.height, panel.radius], [256, fullHeight(), 4])
            compare([tabs().x, tabs().y, tabs().width], [16, 36, 224])
            compare([part("unwrapButton").x, part("unwrapButton").y, part("unwrapButton").width], [16, 36 + 38 + 493, 224])
            const header = docker().mapToItem(panel, 0, 0)
            compare([header.x, header.y, docker().width, docker().height], [180, 4, 64, 24])
            compare([part("dragStrip").width, part("dragStrip").height], [168, 35])
        }

        function test_displayShowsTheSelection_data() {
            return [
                { tag: "packing edition", hasUnwrapper: false, chosenTab: 0, tab: 1 },
                { tag: "unwrapping edition", hasUnwrapper: true, chosenTab: 0, tab: 0 },
                { tag: "unwrapping edition, pack tab kept", hasUnwrapper: true, chosenTab: 1, tab: 1 },
            ]
        }

        function test_displayShowsTheSelection(data) {
            root.hasUnwrapper = data.hasUnwrapper
            if (data.hasUnwrapper)
                panel.enableUnwrapper()
            tabs().setCurrentIndex(data.chosenTab)
            panel.display(304, 64)
            compare([panel.visible, panel.x, panel.y, tabs().currentIndex], [true, 304, 64, data.tab])
            compare(part("tabStack").currentIndex, data.tab)
            compare(renderer.callsNamed("getOption").map(call => call.args[0]), ["unwrapMenuDocked"])
            verify(!docker().docked)
            compare(settingsGui.callsNamed("getSelectionSettings").length, 1)
            compare(rowNamed(packArea(), "Padding").getValue(), 6.5)
            compare(rowNamed(unwrapArea(), "Hard Angle").getValue(), 60)
            compare(settingsGui.setterCalls(), [], "showing settings sets nothing")
        }

        function test_updateSettingsFeedsBothAreasEvenWhenHidden() {
            settingsGui.selectionSettings = selectionSettings({ padding: 9, stretch: 0.8, uniqueStretch: false })
            panel.updateSettings()
            verify(!panel.visible)
            compare(rowNamed(packArea(), "Padding").getValue(), 9)
            compare(rowNamed(unwrapArea(), "Stretch").getValue(), 0.8)
            compare(settingsGui.setterCalls(), [])
        }

        function test_hideOnlyHides() {
            show(304, 64)
            mouseClick(ItemSearch.findItem(packArea(), item => item.text === "Tile UVs"))
            verify(dimmerShown(1) && dimmerShown(0), "the tiles popup dims both areas")
            tabs().setCurrentIndex(1)
            clickMinimize()
            panel.hide()
            verify(!panel.visible)
            compare([panel.minimized, tabs().currentIndex, panel.x, panel.y], [true, 1, 304, 64])
            panel.display(200, 80)
            compare([panel.visible, panel.minimized, panel.height], [true, true, 36])
            verify(dimmerShown(1) && dimmerShown(0), "the open popup keeps its dimmers")
        }

        function test_dimmersForBothAreas() {
            show(304, 64)
            const dimmers = () => [dimmerShown(0), dimmerShown(1)]
            panel.enableDimmer()
            compare(dimmers(), [true, true])
            panel.disableDimmer()
            compare(dimmers(), [false, false])
        }

        function test_forwardsToTheRunButtonAndPackArea() {
            panel.display(304, 64)
            const button = part("unwrapButton")
            panel.quickPackStarted()
            verify(button.isWorking)
            panel.updateProgress(false, 0.5, "")
            compare(findChild(button, "progressBar").value, 0.5)
            panel.updateProgress(true, 1, "done")
            verify(!button.isWorking)
            renderer.sceneUnitType = "cm"
            panel.updateUnitTypeLabel()
            compare(rowNamed(packArea(), "Texel Density").description, "Pixels per cm")
        }

        function test_enableUnwrapperFixesTheStackHeight() {
            const stack = part("tabStack")
            const before = stack.height
            root.hasUnwrapper = true
            panel.enableUnwrapper()
            compare(stack.height, before - 64)
            panel.display(304, 64)
            verify(unwrapArea().visible)
            // The pack page loses its shared row, the stack keeps its number.
            wait(50)
            compare(stack.height, before - 64)
            compare(panel.height, fullHeight() - 64)
        }

        function test_boundsChanged_data() {
            return [
                { tag: "window narrowed", at: [500, 200], size: [600, 900], place: [344, 200] },
                { tag: "window lowered", at: [300, 250], size: [800, 700], place: [300, 700 - fullHeight()] },
                { tag: "window shorter than the panel", at: [300, 250], size: [800, 500], place: [300, 0] },
                { tag: "window narrower than the panel", at: [100, 20], size: [200, 900], place: [0, 20] },
                { tag: "never moves right", at: [-96, 64], size: [400, 900], place: [-96, 64] },
                { tag: "hidden panel stays", at: [500, 200], size: [300, 300], place: [500, 200], hidden: true },
            ]
        }

        function test_boundsChanged(data) {
            panel.display(data.at[0], data.at[1])
            if (data.hidden)
                panel.hide()
            root.width = data.size[0]
            root.height = data.size[1]
            panel.boundsChanged()
            compare(position(), data.place)
        }

        function test_dragKeepsThePanelInTheWindow_data() {
            return [
                { tag: "plain move", dx: -100, dy: 50, place: [204, 114] },
                { tag: "past the top left", dx: -600, dy: -600, place: [0, 0] },
                { tag: "past the bottom right", dx: 900, dy: 900, place: [800 - 256, 900 - 639] },
                { tag: "minimised, past the bottom", minimize: true, dx: 0, dy: 1200, place: [304, 900 - 36] },
                { tag: "window shorter than the panel", height: 500, dx: 0, dy: 300, place: [304, 0] },
            ]
        }

        function test_dragKeepsThePanelInTheWindow(data) {
            if (data.height)
                root.height = data.height
            panel.display(304, 64)
            if (data.minimize)
                clickMinimize()
            dragHeader(data.dx, data.dy)
            compare(position(), data.place)
        }

        function test_minimiseAndRestore() {
            panel.display(304, 64)
            compare(iconName("minmaxIcon"), "minimize_dark.svg")
            clickMinimize()
            compare([panel.minimized, docker().isMinimized, panel.height], [true, true, 36])
            compare(part("contentsColumn").topPadding, 100, "the content lies below the clipped header")
            verify(iconName("minmaxIcon").startsWith("maximize_"))
            // Restored near the bottom the panel may reach below the window until the next clamp.
            dragHeader(0, 2000)
            compare(panel.y, 900 - 36)
            clickMinimize()
            compare([panel.minimized, panel.height, panel.y], [false, fullHeight(), 900 - 36])
            compare(part("contentsColumn").topPadding, 36)
            panel.boundsChanged()
            compare(panel.y, 900 - fullHeight())
            compare(renderer.callsNamed("setOption"), [], "the minimised state is not stored")
        }

        function test_dockAndUndock() {
            panel.display(304, 64)
            clickDock()
            verify(docker().docked)
            compare(position(), [800 - 216 - 256, 0])
            compare(renderer.callsNamed("setOption").map(call => call.args), [["unwrapMenuDocked", 1]])
            verify(iconName("dockIcon").startsWith("undock_"))
            // Anchored: neither the header, nor a clamp, nor the list's growth moves it off the list.
            dragHeader(-200, 100)
            panel.boundsChanged()
            compare(position(), [328, 0])
            uvChannelList.width = 230
            compare(position(), [800 - 230 - 256, 0])
            uvChannelList.width = 216
            clickDock()
            verify(!docker().docked)
            compare(position(), [304, 64], "back where it was docked")
            compare(renderer.callsNamed("setOption").map(call => call.args),
                    [["unwrapMenuDocked", 1], ["unwrapMenuDocked", 0]])
            dragHeader(-100, 0)
            compare(position(), [204, 64], "floating again")
        }

        function test_undockClampsIntoTheWindow() {
            panel.display(500, 200)
            clickDock()
            root.width = 600
            clickDock()
            compare(position(), [344, 200])
        }

        function test_undockBeforeAnyDockingStaysPut() {
            panel.display(304, 64)
            dragHeader(-100, 40)
            docker().changeState(false)
            compare(position(), [204, 104])
        }

        // After a docking, the stored floating position is the docked-from one, whatever display() passes.
        function test_displayAppliesTheStoredDockState_data() {
            return [
                { tag: "stored undocked after a docking", option: 0, place: [304, 64], docked: false },
                { tag: "stored docked", option: 1, place: [328, 0], docked: true },
            ]
        }

        function test_displayAppliesTheStoredDockState(data) {
            panel.display(304, 64)
            clickDock()
            clickDock()
            dragHeader(-100, 0)
            renderer.storedOptions.unwrapMenuDocked = data.option
            panel.display(400, 30)
            compare(docker().docked, data.docked)
            compare(position(), data.place)
        }

        function test_displayWhileDockedStoresTheDockedPlace() {
            renderer.storedOptions.unwrapMenuDocked = 1
            panel.display(304, 64)
            compare(position(), [328, 0])
            panel.display(304, 64)
            compare([docker().storedX, docker().storedY], [328, 0])
            clickDock()
            compare(position(), [328, 0], "undocking leaves it where it is")
        }

        function test_tabsSwitchThePages() {
            show(304, 64)
            const stack = part("tabStack")
            const tabButtons = [tabs().itemAt(0), tabs().itemAt(1)]
            compare(tabButtons.map(tab => tab.caption), ["Unwrap", "Pack"])
            compare(tabButtons.map(tab => [tab.background.x, tab.background.width, tab.background.radius]),
                    [[0, 108, 16], [4, 108, 16]])
            compare(tabButtons.map(tab => tab.width), [112, 112])
            compare(tabButtons.map(tab => tab.background.border.width), [1, 3])
            verify(Qt.colorEqual(tabButtons[1].background.border.color, Style.accentColor))
            mouseClick(tabButtons[0], 50, 16)
            compare([tabs().currentIndex, stack.currentIndex], [0, 0])
            verify(unwrapArea().visible && !packArea().visible)
            compare(tabButtons.map(tab => tab.background.border.width), [3, 1])
            verify(Qt.colorEqual(tabButtons[0].background.children[0].color, Style.tabTextColor))
            compare(part("unwrapButton").y, 36 + 38 + 493, "the run button stays below either page")
        }

        // Presses and wheel turns anywhere on the panel stay off the viewport: the header gaps between the
        // strip and the buttons, the tab strip's margins, the run button's area.
        function test_panelShieldsTheViewport() {
            show(304, 64)
            for (const [x, y] of [[174, 16], [212, 16], [250, 30], [8, 50], [128, 68], [8, 600], [250, 630]]) {
                mouseClick(panel, x, y, Qt.RightButton)
                mouseClick(panel, x, y, Qt.MiddleButton)
                mouseClick(panel, x, y, Qt.LeftButton)
                mouseWheel(panel, x, y, 0, -120)
            }
            compare([viewport.presses, viewport.wheels], [0, 0])
            mouseClick(root, 50, 50)
            compare(viewport.presses, 1, "the stand-in viewport takes clicks beside the panel")
        }

        // Hover follows the display's own pointer, which synthesized moves cannot drive reliably.
        function test_hoverShowsTheLightIconsAndTheHand() {
            if (!SystemPointer.available())
                skip("needs xdotool and an X server")
            panel.display(304, 64)
            const moveTo = (item, x, y) => {
                const point = item.mapToGlobal(x, y)
                verify(SystemPointer.play(["mousemove", String(Math.round(point.x)), String(Math.round(point.y))]))
            }
            moveTo(part("minmaxIcon"), 12, 12)
            tryVerify(() => iconName("minmaxIcon") === "minimize_light.svg", 3000)
            compare(iconName("dockIcon"), "dock_dark.svg")
            moveTo(part("dockIcon"), 12, 12)
            tryVerify(() => iconName("dockIcon") === "dock_light.svg", 3000)
            compare(iconName("minmaxIcon"), "minimize_dark.svg")
            moveTo(part("dragStrip"), 60, 18)
            tryCompare(part("dragStrip"), "cursorShape", Qt.OpenHandCursor, 3000)
            moveTo(tabs().itemAt(0), 50, 16)
            tryVerify(() => tabs().itemAt(0).hovered, 3000)
            verify(Qt.colorEqual(tabs().itemAt(0).background.border.color, Style.tabTextInactiveColor))
            verify(Qt.colorEqual(tabs().itemAt(0).background.children[0].color, Style.tabTextColor))
            compare(part("dragStrip").cursorShape, Qt.ArrowCursor)
            SystemPointer.play(["mousemove", "0", "0"])
        }
    }
}
