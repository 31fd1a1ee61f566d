import QtQuick
import QtTest
import Tarvolo 1.0
import QuennixTest
import "mocks"

WindowRoot {
    id: root
    width: 1280
    height: 900

    RendererMock { id: renderer }
    FontLoader { id: roboto_medium; source: "qrc:/Tarvolo/assets/fonts/Roboto-Medium.ttf" }
    FontLoader { id: roboto_regular; source: "qrc:/Tarvolo/assets/fonts/Roboto-Regular.ttf" }

    Item {
        id: host
        width: 1280
        height: 900
        // The viewport beneath the menu: counts the presses that reach it.
        MouseArea {
            id: viewport
            property int presses: 0
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onPressed: presses++
        }
        MatcapsMenu { id: menu }
    }

    // The core's thirty looks: five fixed ones, the default look, then the matcap images.
    function lookRows(count) {
        const names = ["Point Cloud", "Wireframe", "Seams", "Checker", "Stretch", "Default"]
        const rows = []
        for (let i = 0; i < (count || 30); ++i)
            rows.push({ path: "qrc:/Tarvolo/assets/icons/matcaps_light.svg", name: i < names.length ? names[i] : "Matcap " + i,
                        ignoreDisplay: i === 1 || i === 2 })
        return rows
    }

    TestCase {
        id: testCase
        name: "MatcapsMenu"
        when: windowShown

        function grid() { return findChild(menu, "matcaps_grid") }
        function footer() { return findChild(menu, "matcapOptions") }
        function nameLine() { return findChild(menu, "lookName") }
        function dial() { return findChild(menu, "orientationDial") }
        function cell(i) { grid().forceLayout(); return grid().itemAtIndex(i) }
        function markedCells() {
            const marked = []
            for (let i = 0; i < grid().count; ++i) {
                const c = cell(i)
                if (c && c.isActive)
                    marked.push(i)
            }
            return marked
        }

        function init() {
            Publisher.publishMatcaps(lookRows())
            grid().forceLayout()
            grid().positionViewAtBeginning()
            renderer.activeLooks = [5]
            footer().activeLook = ""
            footer().currentLook = ""
            footer().showActive = true
            if (!menu.visible)
                menu.toggleVisibility()
            tryCompare(menu.children[1], "opacity", 1)
            renderer.clear()
            viewport.presses = 0
        }

        // The active list gives the framed cells and the footer's name: the last listed look that is not an
        // overlay; numbers without a row are skipped.
        function test_markActive_data() {
            return [
                { tag: "after start", looks: [5], marked: [5], name: "Default" },
                { tag: "checker with both overlays", looks: [3, 2, 1], marked: [1, 2, 3], name: "Checker" },
                { tag: "matcap image", looks: [17], marked: [17], name: "Matcap 17" },
                { tag: "unknown numbers skipped", looks: [4, 30, -1, 2], marked: [2, 4], name: "Stretch" },
                { tag: "overlay alone keeps the name", looks: [1], marked: [1], name: "" },
            ]
        }
        function test_markActive(data) {
            renderer.activeLooks = data.looks
            menu.update()
            compare(markedCells(), data.marked)
            compare(footer().activeLook, data.name)
            compare(nameLine().text, data.name)
            compare(cell(data.marked[0]).color, Style.matcapBorderActive)
            // A new list clears the old marks.
            renderer.activeLooks = [0]
            menu.update()
            compare(markedCells(), [0])
        }

        // Cells of rows out of view are created only when the grid scrolls to them; they must show the marks
        // set before. (The grid builds one row beyond its height, so forty looks leave rows 7 and 8 uncreated.)
        function test_markActive_cellScrolledIntoView() {
            grid().positionViewAtEnd()
            compare(grid().contentY, 66, "thirty looks scroll by one row at most")
            grid().positionViewAtBeginning()
            grid().cacheBuffer = 0
            Publisher.publishMatcaps(lookRows(40))
            grid().forceLayout()
            compare(cell(37), null, "the eighth row has no cells before scrolling")
            renderer.activeLooks = [37, 2]
            menu.update()
            grid().positionViewAtEnd()
            grid().forceLayout()
            verify(cell(37) !== null)
            verify(cell(37).isActive)
            compare(cell(37).color, Style.matcapBorderActive)
            compare(footer().activeLook, "Matcap 37")
            grid().cacheBuffer = 320
        }

        function test_noLooksPublished() {
            Publisher.publishMatcaps([])
            grid().forceLayout()
            menu.update()
            compare(grid().count, 0)
            compare(footer().activeLook, "")
        }

        // A click runs the look, then re-marks from the core's answer.
        function test_clickCell() {
            renderer.activeLooks = [5]
            menu.update()
            const target = cell(8)
            renderer.activeLooks = [8]
            mouseClick(target, 33, 33)
            compare(renderer.callsNamed("matcapSelected").map(c => c.args[0]), [8])
            compare(markedCells(), [8])
            compare(footer().activeLook, "Matcap 8")
            // The pointer is still over the picture: the footer names the hovered look in the subtitle colour.
            compare(nameLine().color, Style.textSubtitle)
            compare(nameLine().text, "Matcap 8")
        }

        function test_hoverNamesLook() {
            menu.update()
            mouseMove(cell(3), 33, 33)
            compare(nameLine().text, "Checker")
            verify(cell(3).isHover)
            compare(cell(3).color, Style.matcapBorderHover)
            mouseMove(host, 1000, 500)
            verify(!cell(3).isHover)
            compare(nameLine().text, "Default")
        }

        // A left click outside closes the menu and reaches nothing beneath; a right press goes to the viewport.
        function test_backdrop() {
            mousePress(host, 1000, 500, Qt.RightButton)
            mouseRelease(host, 1000, 500, Qt.RightButton)
            compare(viewport.presses, 1)
            verify(menu.visible)
            // The footer's free space keeps the menu open.
            const f = footer()
            mouseClick(f, 100, 90)
            verify(menu.visible)
            mouseClick(host, 1000, 500)
            tryCompare(menu, "visible", false)
            compare(viewport.presses, 1)
            // Reopening marks again and fades in from transparent.
            renderer.clear()
            menu.toggleVisibility()
            verify(menu.visible)
            compare(renderer.callsNamed("requestActiveLooks").length, 1)
            verify(menu.children[1].opacity < 1)
            tryCompare(menu.children[1], "opacity", 1)
        }

        function test_tilingButtons_data() {
            return [
                { tag: "1", button: "tiling1", tiling: 1 }, { tag: "4", button: "tiling4", tiling: 4 },
                { tag: "16", button: "tiling16", tiling: 16 }, { tag: "32", button: "tiling32", tiling: 32 },
            ]
        }
        function test_tilingButtons(data) {
            const button = findChild(menu, data.button)
            mouseClick(button, 12, 12)
            compare(renderer.callsNamed("matcapSetTiling").map(c => c.args[0]), [data.tiling])
            compare(button.children[0].text, data.tag)
        }

        // A press at a point of the ring gives its clockwise angle from the top as the value.
        function test_dialPointerAngle_data() {
            return [
                { tag: "right", x: 60, y: 32, value: 0.25 },
                { tag: "bottom", x: 32, y: 60, value: 0.5 },
                { tag: "left", x: 4, y: 32, value: 0.75 },
                { tag: "upper right", x: 52, y: 12, value: 0.125 },
            ]
        }
        function test_dialPointerAngle(data) {
            const d = dial()
            d.value = 0
            mousePress(d, data.x, data.y)
            fuzzyCompare(d.value, data.value, 1e-6)
            mouseRelease(d, data.x, data.y)
            const sent = renderer.callsNamed("matcapSetAngle")
            compare(sent.length, 1)
            fuzzyCompare(sent[0].args[0], data.value, 1e-6)
        }

        // Dragging clockwise over the top passes from values near 1 to small ones, each move sent.
        function test_dialWrapsOverTop() {
            const d = dial()
            d.value = 0
            mousePress(d, 20, 4)
            verify(d.value > 0.9)
            mouseMove(d, 30, 2)
            mouseMove(d, 40, 3)
            mouseMove(d, 48, 6)
            mouseRelease(d, 48, 6)
            const sent = renderer.callsNamed("matcapSetAngle").map(c => c.args[0])
            compare(sent.length, 4)
            verify(sent[0] > 0.9 && sent[1] > 0.9)
            verify(sent[2] > 0 && sent[2] < 0.1)
            verify(sent[3] > sent[2] && sent[3] < 0.15)
            compare(d.value, sent[3])
            // The handle sits at the value's angle.
            fuzzyCompare(d.angle, 360 * sent[3], 1e-6)
        }
    }
}
