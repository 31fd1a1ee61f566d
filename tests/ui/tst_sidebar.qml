import QtQuick
import QtTest
import Tarvolo 1.0
import QuennixTest
import "mocks"
import "ItemSearch.js" as Search

// The sidebar at the window's left edge over a viewport that takes every button, the wheel and the hover.
WindowRoot {
    id: root

    RendererMock { id: renderer }
    SignalingMock { id: signaling }
    FontLoader { id: roboto_medium; source: "qrc:/Tarvolo/assets/fonts/Roboto-Medium.ttf" }
    FontLoader { id: roboto_regular; source: "qrc:/Tarvolo/assets/fonts/Roboto-Regular.ttf" }

    MouseArea {
        id: viewport
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        property int wheels: 0
        onWheel: ++wheels
    }
    SignalSpy { id: viewportPresses; target: viewport; signalName: "pressed" }

    Sidebar { id: sidebar; x: 8 }
    SignalSpy { id: selected; target: sidebar; signalName: "optionSelected" }

    function entries() {
        const column = Search.findItem(sidebar, item => item.spacing !== undefined && item.children.length === 6)
        return Array.prototype.slice.call(column.children)
    }
    function hintOf(entry) {
        return Array.prototype.slice.call(entry.data).find(object => object.label !== undefined && object.delay !== undefined)
    }
    function fileName(url) {
        return String(url).replace(/.*\//, "")
    }

    TestCase {
        name: "Sidebar"
        when: windowShown

        function init() {
            selected.clear()
            viewportPresses.clear()
            viewport.wheels = 0
        }
        function cleanup() {
            Style.setTheme(0)
            Style.hintsEnabled = true
            root.height = 600
        }

        function test_layoutAndEntries() {
            const bar = sidebar.children[1]
            compare([bar.width, bar.height, bar.radius], [64, 360, 4])
            const top = bar.mapToItem(root, 0, 0)
            compare([top.x, top.y], [8, 120], "vertically centred in the window")
            compare(entries().map(entry => entry.label), ["Import", "Export", "Stash", "Looks", "Manager", "Preferences"])
            compare(entries().map(entry => entry.optionID), [1, 2, 0, 3, 4, 5])
            compare(entries().map(entry => [entry.y, entry.width, entry.height]),
                    [0, 60, 120, 180, 240, 300].map(y => [y, 64, 60]))
            compare(entries().map(entry => entry.children[1].visible), [false, true, true, true, true, true],
                    "only the top entry lacks the separator")
            for (const entry of entries()) {
                const picture = entry.children[0]
                compare([picture.x, picture.y, picture.width, picture.height], [20, 18, 24, 24])
                tryCompare(picture, "status", Image.Ready)
                compare(hintOf(entry).label, entry.label)
            }
            root.height = 500
            compare(bar.mapToItem(root, 0, 0).y, 70, "follows the window's height")
        }

        function test_dropShadowBelowTheBar() {
            root.color = "#ffffff"
            waitForRendering(root)
            const image = grabImage(root)
            root.color = "#000000"
            const grey = (x, y) => image.pixel(x, y).r * 255
            compare(grey(300, 300), 255)
            verify(grey(8 + 64 + 2, 300) < 200, "beside the bar: " + grey(74, 300))
            verify(grey(40, 120 + 360 + 3) < 200, "below the bar: " + grey(40, 483))
            verify(grey(40, 120 - 4) > grey(40, 120 + 360 + 3), "the shadow falls downwards")
        }

        function test_leftClicksReportTheOptionIds() {
            for (const entry of entries())
                mouseClick(entry, 32, 30)
            compare(selected.signalArguments.map(args => args[0]), [1, 2, 0, 3, 4, 5])
            compare(viewportPresses.count, 0)
        }

        function test_otherButtonsAndTheWheelStayOnTheBar() {
            const stash = entries()[2]
            mouseClick(stash, 32, 30, Qt.RightButton)
            mouseClick(stash, 32, 30, Qt.MiddleButton)
            mouseWheel(stash, 32, 30, 0, 120)
            mouseClick(stash, 32, 2, Qt.RightButton)
            compare(selected.count, 0, "only the left button selects")
            compare(viewportPresses.count, 0)
            compare(viewport.wheels, 0)
            mouseClick(root, 100, 100, Qt.RightButton)
            compare(viewportPresses.count, 1, "beside the bar the viewport takes the click")
        }

        function test_themeSwitch() {
            const sources = () => entries().map(entry => fileName(entry.source))
            compare(sources(), ["load_light.svg", "save_light.svg", "stash_light.svg", "matcaps_light.svg",
                                "manager_light.svg", "settings_light.svg"])
            Style.setTheme(1)
            compare(sources(), ["load_dark_lt.svg", "save_dark_lt.svg", "stash_dark_lt.svg", "matcaps_dark_lt.svg",
                                "manager_dark_lt.svg", "settings_dark_lt.svg"])
            verify(Qt.colorEqual(entries()[1].children[1].color, Style.separatorColor))
            const stops = sidebar.children[1].gradient.stops
            verify(Qt.colorEqual(stops[0].color, Style.panelTopColor))
            verify(Qt.colorEqual(stops[1].color, Style.panelBottomColor))
        }

        // Hover follows the display's own pointer, which synthesized moves cannot drive reliably.
        function test_hoverFadesAndHint() {
            if (!SystemPointer.available())
                skip("needs xdotool and an X server")
            const moveTo = entry => {
                const point = entry.mapToGlobal(32, 30)
                verify(SystemPointer.play(["mousemove", String(Math.round(point.x)), String(Math.round(point.y))]))
            }
            // Positions, not hover flags, tell that the display's pointer has arrived.
            const away = root.mapToGlobal(300, 300)
            verify(SystemPointer.play(["mousemove", String(Math.round(away.x)), String(Math.round(away.y))]))
            tryVerify(() => viewport.mouseX === 300 && viewport.mouseY === 300, 3000)
            const [first, second] = entries()
            const transparent = entry => Qt.colorEqual(entry.color, "#00000000")
            verify(transparent(first))
            moveTo(first)
            tryVerify(() => Qt.colorEqual(first.color, Style.highlightSwitch), 3000, "fades in")
            tryVerify(() => hintOf(first).opened, 3000, "the hint shows after its delay")
            compare([hintOf(first).x, hintOf(first).y], [70, 16], "right of the bar")
            moveTo(second)
            tryVerify(() => Qt.colorEqual(second.color, Style.highlightSwitch), 3000)
            tryVerify(() => !hintOf(first).visible, 3000, "the hint goes with the pointer")
            tryVerify(() => transparent(first), 3000, "the left entry fades out")
            tryVerify(() => hintOf(second).opened, 3000)

            // Without hints the fill still follows the pointer.
            Style.hintsEnabled = false
            moveTo(first)
            tryVerify(() => Qt.colorEqual(first.color, Style.highlightSwitch), 3000)
            wait(700)
            verify(!hintOf(first).opened)
            SystemPointer.play(["mousemove", "0", "0"])
            tryVerify(() => transparent(first) && transparent(second), 3000)
        }
    }
}
