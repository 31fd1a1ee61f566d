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

    GridControl {
        id: grid
        x: 30; y: 30; width: 170; height: 170
    }

    SignalSpy { id: changedSpy; target: grid; signalName: "changed" }

    function marked(property) {
        return grid.tileElements.filter(cell => cell[property]).map(cell => [cell.idX, cell.idY])
                .sort((a, b) => a[0] - b[0] || a[1] - b[1])
    }
    function block(columns, rows) {
        const cells = []
        for (let x = 0; x < columns; ++x)
            for (let y = 0; y < rows; ++y)
                cells.push([x, y])
        return cells
    }
    function rgb(colour) {
        return [colour.r, colour.g, colour.b].map(c => Math.round(c * 255))
    }

    TestCase {
        name: "GridControl"
        when: windowShown

        function init() {
            grid.notifySelected(-1, -1)
            grid.notifyHighlighted(-1, -1)
            changedSpy.clear()
            mouseMove(root, 5, 5)
        }

        function test_cellsInCreationOrder() {
            compare(grid.tileElements.length, 100)
            const first = grid.tileElements[0], last = grid.tileElements[99]
            compare([first.idX, first.idY, first.x, first.y], [0, 9, 0, 0], "top-left first")
            compare([last.idX, last.idY, last.x, last.y], [9, 0, 153, 153], "bottom-right last")
            for (const cell of grid.tileElements) {
                compare([cell.width, cell.height], [17, 17])
                compare([cell.x, cell.y], [cell.idX * 17, (9 - cell.idY) * 17])
            }
            compare(marked("selected").length + marked("highlighted").length, 0, "nothing marked at start")
        }

        function test_hover_data() {
            return [{ tag: "column 2, bottom row", point: [2 * 17 + 8, 9 * 17 + 8], cells: block(3, 1) },
                    { tag: "top-right cell", point: [9 * 17 + 8, 8], cells: block(10, 10) },
                    { tag: "bottom-left cell", point: [1, 169], cells: block(1, 1) },
                    { tag: "column 4, row 6", point: [4 * 17 + 1, 3 * 17 + 16], cells: block(5, 7) }]
        }

        function test_hover(data) {
            grid.notifySelected(1, 1)
            mouseMove(grid, data.point[0], data.point[1])
            compare(marked("highlighted"), data.cells)
            compare(marked("selected"), block(2, 2), "hover leaves the selection alone")
            mouseMove(root, 5, 5)
            compare(marked("highlighted"), [], "leaving clears the highlight")
        }

        function test_click_data() {
            return [{ tag: "column 3, row 1", point: [3 * 17 + 8, 8 * 17 + 8], reported: [3, 1], cells: block(4, 2) },
                    { tag: "last pixel column", point: [169, 100], reported: [9, 4], cells: block(10, 5) },
                    { tag: "last pixel row", point: [50, 169], reported: [2, 0], cells: block(3, 1) },
                    { tag: "top-left corner", point: [0, 0], reported: [0, 9], cells: block(1, 10) }]
        }

        function test_click(data) {
            let selectedAtSignal = -1
            const reader = () => selectedAtSignal = marked("selected").length
            grid.changed.connect(reader)
            mouseClick(grid, data.point[0], data.point[1])
            grid.changed.disconnect(reader)
            compare(changedSpy.count, 1)
            compare(Array.prototype.slice.call(changedSpy.signalArguments[0]), data.reported)
            compare(selectedAtSignal, 0, "reported before the block is marked")
            compare(marked("selected"), data.cells)
        }

        // A press that began on the grid keeps reporting moves beyond its edges, unclamped.
        function test_dragBeyondTheEdges_data() {
            return [{ tag: "right", to: [200, 160], cells: block(10, 1) },
                    { tag: "below", to: [50, 200], cells: [] },
                    { tag: "above right", to: [250, -40], cells: block(10, 10) }]
        }

        function test_dragBeyondTheEdges(data) {
            mouseMove(grid, 8, 160)
            mousePress(grid, 8, 160)
            mouseMove(grid, data.to[0], data.to[1])
            compare(marked("highlighted"), data.cells)
            mouseRelease(grid, data.to[0], data.to[1])
            compare(changedSpy.count, 0, "released outside: no click")
        }

        function test_notifySelected_data() {
            return [{ tag: "beyond the grid", x: 15, y: 20, cells: block(10, 10) },
                    { tag: "both negative", x: -1, y: -1, cells: [] },
                    { tag: "row negative", x: 4, y: -1, cells: [] },
                    { tag: "column negative", x: -1, y: 4, cells: [] },
                    { tag: "3 x 2", x: 2, y: 1, cells: block(3, 2) },
                    { tag: "whole columns", x: 0, y: 9, cells: block(1, 10) },
                    { tag: "column 10", x: 10, y: 0, cells: block(10, 1) }]
        }

        function test_notifySelected(data) {
            grid.notifySelected(data.x, data.y)
            compare(marked("selected"), data.cells)
            compare(changedSpy.count, 0, "a host write reports nothing")
        }

        // Cell looks at named pixels: highlighted wins over selected; 1-px borders inside each cell.
        function test_cellColours_data() {
            return [{ tag: "dark", theme: 0 }, { tag: "light", theme: 1 }]
        }

        function test_cellColours(data) {
            Style.setTheme(data.theme)
            grid.notifySelected(4, 4)
            mouseMove(grid, 2 * 17 + 8, 9 * 17 + 8)
            waitForRendering(grid)
            const image = grabImage(grid)
            const centre = (x, y) => rgb(image.pixel(x * 17 + 8, (9 - y) * 17 + 8))
            compare(centre(1, 0), rgb(Style.tileHoverColor), "selected and highlighted")
            compare(centre(1, 1), rgb(Style.tileSelectedColor), "selected")
            compare(centre(7, 7), rgb(Style.tileNormalColor), "neither")
            compare(rgb(image.pixel(7 * 17, (9 - 7) * 17 + 8)), rgb(Style.tileBorderNormalColor), "normal border")
            compare(rgb(image.pixel(1 * 17 + 16, (9 - 1) * 17 + 8)), rgb(Style.tileBorderSelectedColor), "selected border")
            Style.setTheme(0)
        }
    }
}
