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
    SettingsGuiMock { id: settingsGui }
    SignalingMock { id: signaling }
    PanelMock { id: unwrapMenu }
    UVChannelListMock { id: uvChannelList }
    FontLoader { id: roboto_medium; source: "qrc:/Tarvolo/assets/fonts/Roboto-Medium.ttf" }
    FontLoader { id: roboto_regular; source: "qrc:/Tarvolo/assets/fonts/Roboto-Regular.ttf" }

    // The core's object list `objectsModel`, published by the test program: row objects in outliner order.
    // The fake core publishes it anew after every call that changes order, grouping or selection, as the
    // real one does.
    // Set: the list rebuilds its rows before the core call returns, so the old rows are released (their
    // QML contexts end) while a drop is still under way.
    property bool rebuildRowsOnPublish: false
    function publish() {
        Publisher.republishObjects()
        if (rebuildRowsOnPublish)
            testCase.findChild(outliner, "elementContainer").forceLayout()
    }
    Connections {
        target: signaling
        function onRecorded(name) {
            if (["moveOutlinerItem", "groupOutlinerItem", "shiftSelect", "invertSelection", "sortOutlinerItems"]
                    .includes(name))
                root.publish()
        }
    }

    // The ids of the objects selected when the pack panel read its settings and when the names were read.
    property var selectionWhenRead: ({})
    function noteSelection(name) {
        const ids = []
        for (let i = 0; i < objectsModel.length; ++i)
            if (objectsModel[i].selected)
                ids.push(objectsModel[i].id)
        selectionWhenRead[name] = ids
    }
    Connections {
        target: unwrapMenu
        function onRecorded(name) { root.noteSelection(name) }
    }
    Connections {
        target: renderer
        function onRecorded(name) { root.noteSelection(name) }
    }

    // The window's root area the panel lives in; tests resize it like the window.
    Item {
        id: host
        width: 1280
        height: 800
        // The viewport beneath the panel: counts what reaches it.
        MouseArea {
            id: viewport
            property int presses: 0
            property int wheels: 0
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onPressed: presses++
            onWheel: wheels++
        }
        ObjectOutliner { id: outliner; x: 100; y: 256 }
    }

    // Stands in for a dragged row body: the drag's source is a real row's mouse area.
    Rectangle {
        id: dragged
        width: 4; height: 4
        Drag.keys: ["OutlinerDrop"]
        Drag.hotSpot.x: 2
        Drag.hotSpot.y: 2
    }

    // Rows as "id name groupId [s] [h] [c]" (selected, hidden, collapsed); groupId "-" for ungrouped.
    function makeScene(rows) {
        return rows.map(row => {
            const [id, name, group, ...flags] = row.split(" ")
            return { id: Number(id), name: name, source: 0, target: 1, groupId: group === "-" ? -1 : Number(group),
                     selected: flags.includes("s"), hidden: flags.includes("h"), groupFiltered: flags.includes("c") }
        })
    }
    function load(rows) {
        Publisher.publishObjects(makeScene(rows))
    }
    // The current row objects, by position.
    function objectAt(i) { return objectsModel[i] }

    TestCase {
        id: testCase
        name: "Outliner"
        when: windowShown

        function list() { return findChild(outliner, "elementContainer") }
        function rows() {
            const view = list()
            // A new list rebuilds the rows at the next layout: take them after it.
            view.forceLayout()
            const result = []
            for (let i = 0; i < view.count; ++i)
                result.push(view.itemAtIndex(i))
            return result
        }
        function shownIds() { return rows().map(row => row.objId) }
        function row(id) { return rows().find(r => r.objId === id) }
        function selectedIds() {
            const objects = objectsModel
            const ids = []
            for (let i = 0; i < objects.length; ++i)
                if (objects[i].selected)
                    ids.push(objects[i].id)
            return ids
        }
        function callList(mock) { return mock.calls.map(call => [call.name].concat(call.args)) }
        function setFilter(text) { findChild(outliner, "filterText").text = text }

        function init() {
            host.width = 1280
            host.height = 800
            if (!outliner.visible)
                outliner.toggleVisibility()
            outliner.x = 100
            outliner.y = 256
            outliner.width = 300
            outliner.height = 600
            setFilter("")
            findChild(outliner, "elementContainer").parent.shiftPartner = 0
            load(["0 U0 -", "1 P1 1", "2 M2 1", "3 M3 1", "4 U4 -", "5 P5 5", "6 M6 5", "7 U7 -"])
            wait(0)
            renderer.clear()
            signaling.clear()
            unwrapMenu.clear()
            uvChannelList.clear()
            root.selectionWhenRead = {}
        }

        function test_dropShadowBelowThePanel() {
            root.color = "#ffffff"
            waitForRendering(root)
            const image = grabImage(root)
            root.color = "#000000"
            const grey = (x, y) => image.pixel(x, y).r * 255
            compare(grey(40, 40), 255)
            verify(grey(250, 256 + 600 + 3) < 200, "below the panel: " + grey(250, 859))
            verify(grey(250, 256 - 4) > grey(250, 859), "the shadow falls downwards")
        }

        // Names, groups and collapsed groups against filter texts give the shown rows.
        function test_updateFilter_data() {
            const mixed = ["0 Cube_01 -", "1 BIGCUBE -", "2 Sphere -", "3 Cube_AB -", "4 A_B -"]
            const groups = ["0 GroupA 0", "1 cubeA 0", "2 ballA 0", "3 GroupB 3 c", "4 cubeB 3", "5 lone -"]
            return [
                { tag: "empty text", rows: mixed, text: "", shown: [0, 1, 2, 3, 4] },
                { tag: "substring, any case", rows: mixed, text: "cube", shown: [0, 1, 3] },
                { tag: "letters must be adjacent", rows: mixed, text: "ab", shown: [3] },
                { tag: "nothing matches", rows: mixed, text: "zzz", shown: [] },
                { tag: "collapsed members hidden", rows: groups, text: "", shown: [0, 1, 2, 3, 5] },
                { tag: "parent not matching hides the group", rows: groups, text: "cube", shown: [] },
                { tag: "parent alone", rows: groups, text: "group", shown: [0, 3] },
                { tag: "member needs its own match", rows: groups, text: "a", shown: [0, 1, 2] },
            ]
        }
        function test_updateFilter(data) {
            load(data.rows)
            setFilter(data.text)
            wait(0)
            compare(shownIds(), data.shown)
        }

        function test_collapseToggleAndRepublishKeepTheFilter() {
            load(["0 GroupA 0", "1 cubeA 0", "2 ballA 0", "3 cube -"])
            setFilter("a")
            wait(0)
            compare(shownIds(), [0, 1, 2])
            mouseClick(findChild(row(0), "groupFilterButton"), 8, 8)
            compare(shownIds(), [0])
            compare(objectAt(0).groupFiltered, true, "written into the row object")
            publish()
            wait(0)
            compare(shownIds(), [0], "a new list is filtered the same way")
            mouseClick(findChild(row(0), "groupFilterButton"), 8, 8)
            compare(shownIds(), [0, 1, 2])
            compare(renderer.callsNamed("requestSynchronize").length, 0)
        }

        // The click rules against a selection of U0 and M2 (anchor 4): flags, anchor and calls.
        function test_clicks_data() {
            return [
                { tag: "plain", on: 7, mods: Qt.NoModifier, selected: [7], anchor: 7,
                  calls: [["updateSettings"]], core: [] },
                { tag: "plain on a selected row", on: 2, mods: Qt.NoModifier, selected: [2], anchor: 2,
                  calls: [["updateSettings"]], core: [] },
                { tag: "ctrl on an unselected row", on: 7, mods: Qt.ControlModifier, selected: [0, 2, 7], anchor: 7,
                  calls: [["updateSettings"]], core: [] },
                { tag: "ctrl on a selected row", on: 2, mods: Qt.ControlModifier, selected: [0], anchor: 2,
                  calls: [["updateSettings"]], core: [] },
                { tag: "shift", on: 7, mods: Qt.ShiftModifier, selected: [0, 2], anchor: 4,
                  calls: [["updateSettings"]], core: [["shiftSelect", 7, 4]] },
                { tag: "shift and ctrl", on: 7, mods: Qt.ShiftModifier | Qt.ControlModifier, selected: [0, 2],
                  anchor: 4, calls: [["updateSettings"]], core: [["shiftSelect", 7, 4]] },
            ]
        }
        function test_clicks(data) {
            objectAt(0).selected = true
            objectAt(2).selected = true
            publish()
            wait(0)
            const container = findChild(outliner, "elementContainer").parent
            container.shiftPartner = 4
            mouseClick(row(data.on), 100, 15, Qt.LeftButton, data.mods)
            wait(0)
            compare(selectedIds(), data.selected, "the fake core selects nothing on a shift click")
            compare(rows().filter(r => r.objSelected).map(r => r.objId), data.selected)
            compare(container.shiftPartner, data.anchor)
            compare(callList(unwrapMenu), data.calls)
            compare(callList(signaling), data.core)
            // Shift clicks redraw twice: once for the range, once for every click.
            compare(renderer.callsNamed("requestSynchronize").length, data.mods & Qt.ShiftModifier ? 2 : 1)
            // The channel names follow as the pack panel does, both read once the selection has changed.
            compare(callList(uvChannelList), [["updateChannelNames", renderer.uvNames]])
            compare(root.selectionWhenRead["updateSettings"], data.selected)
            compare(root.selectionWhenRead["getUVNames"], data.selected)
        }

        function test_plainClickKeepsHiddenSelections() {
            load(["0 G 0 c", "1 M 0 s", "2 cube -", "3 xyz - s", "4 other - s"])
            setFilter("e")  // leaves "cube" and "other"
            wait(0)
            compare(shownIds(), [2, 4])
            mouseClick(row(2), 100, 15)
            compare(selectedIds(), [1, 2, 3], "rows out of the list keep their selection")
        }

        function test_eyeHidesWithoutSelecting() {
            objectAt(2).selected = true
            publish()
            wait(0)
            mouseClick(findChild(row(2), "visButton"), 7, 7)
            compare([objectAt(2).hidden, objectAt(2).selected, row(2).objHidden], [true, true, true])
            compare(callList(renderer), [["requestSynchronize"]])
            compare(callList(unwrapMenu), [])
            compare(callList(uvChannelList), [])
            compare(findChild(outliner, "elementContainer").parent.shiftPartner, 0)
            compare([findChild(row(2), "visButton").x, findChild(row(0), "visButton").x], [38, 16])
            compare([findChild(row(1), "groupFilterButton").visible, findChild(row(2), "groupFilterButton").visible],
                    [true, false])
        }

        // Drops: the dragged row (from), the target row and zone give the core calls; markers as shown
        // before the drop ("id:kind" for each flag set).
        function test_drop_data() {
            const top = 3, center = 15, bottom = 27
            return [
                { tag: "ungrouped on ungrouped top", from: 4, on: 0, y: top, calls: [["moveOutlinerItem", 4, 0]], marks: ["0:top"] },
                { tag: "ungrouped on ungrouped centre", from: 4, on: 0, y: center, calls: [["groupOutlinerItem", 4, 0]], marks: ["0:group"] },
                { tag: "ungrouped on ungrouped bottom", from: 4, on: 0, y: bottom, calls: [["moveOutlinerItem", 4, 1]], marks: ["0:bottom"] },
                { tag: "parent on ungrouped centre", from: 5, on: 0, y: center, calls: [], marks: ["0:group", "0:bad"] },
                { tag: "parent on ungrouped top", from: 5, on: 0, y: top, calls: [["moveOutlinerItem", 5, 0]], marks: ["0:top"] },
                { tag: "last row bottom goes to the end", from: 0, on: 7, y: bottom, calls: [["moveOutlinerItem", 0, -1]], marks: ["7:bottom"] },
                { tag: "own member on parent top", from: 2, on: 1, y: top, calls: [["moveOutlinerItem", 2, 1]], marks: ["1:top"] },
                { tag: "own member on parent centre", from: 3, on: 1, y: center, calls: [], marks: ["1:group", "1:bad"] },
                { tag: "own member on parent bottom", from: 3, on: 1, y: bottom, calls: [["moveOutlinerItem", 3, 2]], marks: ["1:bottom"] },
                { tag: "ungrouped on parent centre", from: 4, on: 1, y: center, calls: [["groupOutlinerItem", 4, 1]], marks: ["1:group", "2:group", "3:group"] },
                { tag: "ungrouped on parent bottom", from: 4, on: 1, y: bottom, calls: [["groupOutlinerItem", 4, 1]], marks: ["1:group", "2:group", "3:group"] },
                { tag: "parent on another parent centre", from: 5, on: 1, y: center, calls: [],
                  marks: ["1:group", "1:bad", "2:group", "2:bad", "3:group", "3:bad"] },
                { tag: "own member on member top", from: 3, on: 2, y: top, calls: [["moveOutlinerItem", 3, 2]], marks: ["2:top"] },
                { tag: "own member on member centre", from: 3, on: 2, y: center, calls: [], marks: ["2:group", "2:bad"] },
                { tag: "other member on member top", from: 6, on: 2, y: top, calls: [["groupOutlinerItem", 6, 1]], marks: ["1:group", "2:group", "3:group"] },
                { tag: "parent on member", from: 5, on: 2, y: bottom, calls: [],
                  marks: ["1:group", "1:bad", "2:group", "2:bad", "3:group", "3:bad"] },
                { tag: "ungrouped on last member bottom", from: 0, on: 3, y: bottom, calls: [["moveOutlinerItem", 0, 4]], marks: ["3:bottom"] },
                { tag: "parent on last member bottom", from: 5, on: 3, y: bottom, calls: [["moveOutlinerItem", 5, 4]], marks: ["3:bottom"] },
                { tag: "own member on last member bottom", from: 2, on: 3, y: bottom, calls: [["moveOutlinerItem", 2, 4]], marks: ["3:bottom"] },
                { tag: "ungrouped on last member centre", from: 0, on: 3, y: center, calls: [["groupOutlinerItem", 0, 1]], marks: ["1:group", "2:group", "3:group"] },
                // Several rows: the drop goes on although every call rebuilds the rows.
                { tag: "three rows into a group", from: 4, on: 1, y: center, select: [0, 7],
                  calls: [["groupOutlinerItem", 0, 1], ["groupOutlinerItem", 4, 1], ["groupOutlinerItem", 7, 1]] },
                { tag: "a parent carries its selected member", from: 0, on: 7, y: top, select: [5, 6],
                  calls: [["moveOutlinerItem", 0, 7], ["moveOutlinerItem", 5, 7]] },
                { tag: "own row centre groups the selected rows under it", from: 4, on: 4, y: center, select: [0, 7],
                  calls: [["groupOutlinerItem", 0, 4], ["groupOutlinerItem", 7, 4]] },
                // The rows are rebuilt inside each core call.
                { tag: "three rows, rows rebuilt by each call", from: 4, on: 1, y: center, select: [0, 7], rebuild: true,
                  calls: [["groupOutlinerItem", 0, 1], ["groupOutlinerItem", 4, 1], ["groupOutlinerItem", 7, 1]] },
            ]
        }
        function test_drop(data) {
            for (const id of data.select || [])
                objectAt(id).selected = true
            publish()
            wait(0)
            const target = row(data.on)
            dragged.Drag.source = findChild(row(data.from), "rowArea")
            const at = target.mapToItem(root, 100, data.y)
            dragged.x = at.x - 2
            dragged.y = at.y - 2
            dragged.Drag.active = true
            dragged.y -= 0.5 // a move inside the row: the three-zone rule
            wait(0)
            if (data.marks) {
                const marks = []
                for (const r of rows())
                    for (const [flag, kind] of [["vizTop", "top"], ["vizBottom", "bottom"], ["vizGroup", "group"],
                                                ["vizGroupBad", "bad"]])
                        if (r[flag])
                            marks.push(r.objId + ":" + kind)
                compare(marks, data.marks)
            }
            root.rebuildRowsOnPublish = data.rebuild || false
            dragged.Drag.drop()
            root.rebuildRowsOnPublish = false
            dragged.Drag.active = false
            compare(callList(signaling), data.calls)
            wait(0)
            compare(rows().filter(r => r.vizTop || r.vizBottom || r.vizGroup).length, 0, "no marker left")
        }

        function test_enterThenDropUsesThreeZones() {
            dragged.Drag.source = findChild(row(4), "rowArea")
            const at = row(0).mapToItem(root, 100, 12)
            dragged.x = at.x - 2
            dragged.y = at.y - 2
            dragged.Drag.active = true
            verify(row(0).vizTop, "the enter marks by halves")
            dragged.Drag.drop()
            dragged.Drag.active = false
            compare(callList(signaling), [["groupOutlinerItem", 4, 0]])
        }

        function test_filteringAScrolledListReturnsToItsTop() {
            const names = []
            for (let i = 0; i < 40; ++i)
                names.push(i + " " + (i < 3 ? "keep" : "row") + i + " -")
            load(names)
            const view = list()
            view.forceLayout()
            view.contentY = view.originY + view.contentHeight - view.height
            verify(view.contentY - view.originY > 500, "scrolled far down")
            view.contentY += 200
            compare(view.contentY, view.originY + view.contentHeight - view.height, "never past the last row")
            setFilter("keep")
            view.forceLayout()
            wait(50)
            compare(shownIds(), [0, 1, 2])
            compare(view.contentY, view.originY)
        }

        // A row held within 10 px of the list's top edge scrolls the list up; near the bottom edge down.
        function test_dragNearAnEdgeScrolls() {
            const names = []
            for (let i = 0; i < 40; ++i)
                names.push(i + " row" + i + " -")
            load(names)
            const view = list()
            view.forceLayout()
            view.contentY = view.originY + 300
            view.forceLayout()
            const held = view.itemAt(100, view.contentY + 100)
            const start = held.mapToItem(root, 100, 15)
            const top = view.mapToItem(root, 100, 4)
            mousePress(root, start.x, start.y)
            mouseMove(root, start.x, start.y - 5)
            mouseMove(root, top.x, top.y)
            tryVerify(() => view.contentY < view.originY + 250, 3000, "scrolling up")
            mouseMove(root, top.x, top.y + 60)
            const settled = view.contentY
            wait(200)
            compare(view.contentY, settled, "away from the edge the list stays")
            mouseRelease(root, top.x, top.y + 60)
        }

        // Invert changes the selection: the viewport, the pack panel and the names follow; Sort only reorders.
        function test_filterBarButtons() {
            mouseClick(findChild(outliner, "buttonInvert"), 8, 8)
            mouseClick(findChild(outliner, "buttonSort"), 8, 8)
            compare(callList(signaling), [["invertSelection"], ["sortOutlinerItems"]])
            compare(callList(renderer), [["requestSynchronize"], ["getUVNames"]])
            compare(callList(unwrapMenu), [["updateSettings"]])
            compare(callList(uvChannelList), [["updateChannelNames", renderer.uvNames]])
        }

        function test_filterEditEndsWithReturn() {
            const field = findChild(outliner, "filterText")
            field.forceActiveFocus()
            keyClick(Qt.Key_U)
            keyClick(Qt.Key_7)
            compare(shownIds(), [7])
            keyClick(Qt.Key_Return)
            verify(!field.activeFocus)
            compare(field.text, "u7")
            compare(shownIds(), [7])
        }

        // Window sizes against the panel's place and size on show (panel at 100, 256 with 300 x 400).
        function test_bounds_data() {
            return [
                { tag: "roomy window", w: 1280, h: 800, panel: [100, 256, 300, 400] },
                { tag: "narrow and low", w: 380, h: 600, panel: [80, 200, 300, 400] },
                { tag: "narrower than the panel", w: 250, h: 800, panel: [0, 256, 250, 400] },
                { tag: "narrower than the minimum", w: 150, h: 800, panel: [0, 256, 200, 400] },
                { tag: "lower than the minimum", w: 1280, h: 150, panel: [100, 0, 300, 200] },
            ]
        }
        function test_bounds(data) {
            outliner.toggleVisibility()
            outliner.height = 400
            host.width = data.w
            host.height = data.h
            outliner.boundsChanged()
            compare([outliner.x, outliner.y, outliner.width, outliner.height], [100, 256, 300, 400],
                    "a hidden panel stays put")
            outliner.toggleVisibility()
            compare([outliner.x, outliner.y, outliner.width, outliner.height], data.panel)
            host.width = 2000
            host.height = 2000
            outliner.boundsChanged()
            compare([outliner.x, outliner.y, outliner.width, outliner.height], data.panel, "growing moves nothing")
        }

        function test_resizeStrip_data() {
            return [
                { tag: "right and down", dx: 30, dy: 50, size: [330, 450] },
                { tag: "stops at the bottom edge", dx: 0, dy: 250, size: [300, 544] },
                { tag: "stops at the minimum", dx: -300, dy: -300, size: [200, 200] },
                { tag: "stops at the right edge", dx: 1200, dy: 0, size: [1180, 400] },
            ]
        }
        function test_resizeStrip(data) {
            outliner.height = 400
            // Pointer positions in the window: the strip moves with the panel's bottom edge.
            const start = findChild(outliner, "resizeStrip").mapToItem(root, 150, 5)
            mousePress(root, start.x, start.y)
            mouseMove(root, start.x + data.dx / 2, start.y + data.dy / 2)
            mouseMove(root, start.x + data.dx, start.y + data.dy)
            mouseRelease(root, start.x + data.dx, start.y + data.dy)
            compare([outliner.width, outliner.height], data.size)
            compare([outliner.x, outliner.y], [100, 256])
        }

        function test_titleDragStopsAtTheWindowEdges_data() {
            return [
                { tag: "past the top left", dx: -500, dy: -500, place: [0, 0] },
                { tag: "past the bottom right", dx: 2000, dy: 2000, place: [980, 200] },
            ]
        }
        function test_titleDragStopsAtTheWindowEdges(data) {
            const start = findChild(outliner, "titleDragArea").mapToItem(root, 60, 18)
            mousePress(root, start.x, start.y)
            for (const f of [0.25, 0.5, 0.75, 1])
                mouseMove(root, start.x + data.dx * f, start.y + data.dy * f)
            mouseRelease(root, start.x + data.dx, start.y + data.dy)
            compare([outliner.x, outliner.y], data.place)
            compare([outliner.width, outliner.height], [300, 600])
        }

        // Presses and wheel turns on the panel, wherever no control takes them, stay off the viewport.
        function test_panelShieldsTheViewport() {
            viewport.presses = 0
            viewport.wheels = 0
            for (const [x, y] of [[60, 18], [150, 575], [150, 400]]) {
                mouseWheel(outliner, x, y, 0, -120)
                mouseClick(outliner, x, y, Qt.RightButton)
                mouseClick(outliner, x, y, Qt.MiddleButton)
            }
            compare([viewport.presses, viewport.wheels], [0, 0])
            mouseClick(root, 50, 50)
            compare(viewport.presses, 1, "the viewport itself still takes presses")
        }

        function test_closeIconHidesAndShowRestores() {
            setFilter("u")
            mouseClick(findChild(outliner, "closeIcon"), 9, 9)
            verify(!outliner.visible)
            outliner.toggleVisibility()
            compare([outliner.visible, findChild(outliner, "filterText").text], [true, "u"])
            compare(findChild(outliner, "closeIcon").opacity, 0.75)
        }
    }
}
