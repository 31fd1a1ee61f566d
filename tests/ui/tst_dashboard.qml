import QtQuick
import QtTest
import Tarvolo 1.0
import "mocks"
import "ItemSearch.js" as Search

// The scene dashboard over a window whose viewport takes every button and the wheel, with `scenesModel` and
// the thumbnails (generatedImages) set by each test.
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
        property int wheels: 0
        onWheel: ++wheels
    }
    SignalSpy { id: viewportPresses; target: viewport; signalName: "pressed" }

    Dashboard { id: dashboard }

    function scenes(count) {
        const list = []
        for (let i = 0; i < count; ++i)
            list.push({ uuid: "scene-" + i, name: "/models/model" + i + ".obj", active: i === 0 })
        return list
    }
    function findItem(item, accept) {
        return Search.findItem(item, accept)
    }
    function thumbnailOf(tile) {
        return findItem(tile, item => item.source !== undefined && String(item.source).startsWith("image://"))
    }
    function trashOf(tile) {
        return findItem(tile, item => item.source !== undefined && String(item.source).indexOf("delete") >= 0)
    }
    function nameTextOf(tile) {
        return findItem(tile, item => item.elide !== undefined)
    }
    function flickable() {
        return findItem(dashboard, item => item.contentY !== undefined)
    }
    function xs() {
        return dashboard.sceneElements.map(tile => tile.x)
    }
    function ys() {
        return dashboard.sceneElements.map(tile => tile.y)
    }
    // An item's area in the window; the overlap of two areas, null when they have none.
    function areaOf(item) {
        return item.mapToItem(root, 0, 0, item.width, item.height)
    }
    function overlap(a, b) {
        if (!a || !b)
            return null
        const left = Math.max(a.x, b.x), top = Math.max(a.y, b.y)
        const right = Math.min(a.x + a.width, b.x + b.width), bottom = Math.min(a.y + a.height, b.y + b.height)
        return right > left && bottom > top ? Qt.rect(left, top, right - left, bottom - top) : null
    }
    function coreCalls() {
        return renderer.calls.filter(call => call.name !== "isSceneActive")
    }

    TextMetrics { id: metrics; font.family: roboto_medium.font.family; font.weight: roboto_medium.font.weight; font.pixelSize: 12 }

    TestCase {
        name: "Dashboard"
        when: windowShown

        function open(count, width, height, withoutThumbnails) {
            if (!withoutThumbnails)
                for (let i = 0; i < count; ++i)
                    generatedImages.setImage("scene-" + i + "/icon", "#808080", 8, 8)
            root.width = width
            root.height = height
            root.scenesModel = scenes(count)
            renderer.sceneActive = true
            dashboard.display()
            verify(dashboard.visible)
            tryCompare(dashboard, "opacity", 1)
            renderer.clear()
        }

        function cleanup() {
            if (dashboard.visible) {
                dashboard.hide()
                tryCompare(dashboard, "visible", false)
            }
            flickable().contentY = 0
            renderer.clear()
            generatedImages.clear()
            viewportPresses.clear()
            viewport.wheels = 0
            root.width = 800
            root.height = 600
        }

        function test_layout_data() {
            return [
                { tag: "one scene 1280 x 720, centred in the window", n: 1, w: 1280, h: 720, xs: [484], ys: [0],
                  grid: 412, contentY: -82, interactive: false },
                { tag: "four scenes 1000 x 900, right below the Close button", n: 4, w: 1000, h: 900,
                  xs: [32, 344, 656, 344], ys: [0, 0, 0, 412], grid: 824, contentY: 0, interactive: false },
                { tag: "four scenes 1000 x 800 scroll", n: 4, w: 1000, h: 800, xs: [32, 344, 656, 344],
                  ys: [0, 0, 0, 412], grid: 824, contentY: 0, interactive: true },
                { tag: "five scenes 1001 wide, offsets not rounded", n: 5, w: 1001, h: 900,
                  xs: [32.5, 344.5, 656.5, 188.5, 500.5], ys: [0, 0, 0, 412, 412], grid: 824, contentY: 0,
                  interactive: false },
                { tag: "as high as the grid and the Close button's band", n: 1, w: 800, h: 484, xs: [244], ys: [0],
                  grid: 412, contentY: 0, interactive: true },
                { tag: "narrower than a tile", n: 2, w: 300, h: 1000, xs: [-6, -6], ys: [0, 412], grid: 824,
                  contentY: -16, interactive: false },
                { tag: "three scenes 624 wide", n: 3, w: 624, h: 1000, xs: [0, 312, 156], ys: [0, 0, 412], grid: 824,
                  contentY: -16, interactive: false },
            ]
        }
        function test_layout(data) {
            open(data.n, data.w, data.h)
            compare(xs(), data.xs)
            compare(ys(), data.ys)
            compare(flickable().contentHeight, data.grid)
            compare(flickable().contentY, data.contentY)
            compare(flickable().interactive, data.interactive)
            compare([dashboard.sceneElements[0].width, dashboard.sceneElements[0].height], [312, 412])
        }

        // The Close button covers no part of a tile in sight, whatever the number of scenes and the window's
        // size, at either end of the scroll.
        function test_closeButtonCoversNoTile_data() {
            const rows = []
            for (const size of [[1280, 720], [1024, 819], [1400, 1000], [1600, 900], [800, 600], [640, 480]])
                for (const n of [1, 4, 5, 9])
                    rows.push({ tag: n + " scenes " + size[0] + " x " + size[1], n: n, w: size[0], h: size[1] })
            return rows
        }
        function test_closeButtonCoversNoTile(data) {
            open(data.n, data.w, data.h)
            const close = findItem(dashboard, item => item.text === "Close")
            const closeArea = areaOf(close)
            const flick = flickable()
            // Tiles show inside the flickable when it clips them, else anywhere in the window.
            const inSight = flick.clip ? areaOf(flick) : Qt.rect(0, 0, root.width, root.height)
            for (const contentY of [flick.contentY, Math.max(flick.contentY, flick.contentHeight - flick.height)]) {
                flick.contentY = contentY
                for (const tile of dashboard.sceneElements)
                    for (const part of [tile, trashOf(tile)]) {
                        const shown = overlap(areaOf(part), inSight)
                        verify(!overlap(shown, closeArea), `at ${contentY}: ${shown} under the Close button`)
                    }
            }
        }

        function test_resizeWhileShown() {
            open(4, 1000, 900)
            root.height = 1000
            compare(flickable().contentY, -16, "a new height re-centres")
            compare(xs(), [32, 344, 656, 344])
            root.width = 624
            compare(xs(), [0, 312, 0, 312], "a new width re-flows the rows")
            compare(ys(), [0, 0, 412, 412])
            compare(flickable().contentY, -16)
        }

        // A window shrunk below the grid scrolls from the top: no centring gap is left.
        function test_shrinkBelowTheGridClampsTheCentring_data() {
            return [
                { tag: "lower", n: 1, w: 1280, h: 720, centred: -82, newWidth: 1280, newHeight: 400 },
                { tag: "narrower, more rows", n: 3, w: 1000, h: 900, centred: -172, newWidth: 300, newHeight: 900 },
            ]
        }
        function test_shrinkBelowTheGridClampsTheCentring(data) {
            open(data.n, data.w, data.h)
            compare(flickable().contentY, data.centred)
            root.width = data.newWidth
            root.height = data.newHeight
            verify(flickable().interactive)
            compare(flickable().contentY, 0)
        }

        function test_neverOpensWithoutAnActiveScene() {
            root.scenesModel = scenes(2)
            renderer.sceneActive = false
            dashboard.display()
            dashboard.toggle()
            verify(!dashboard.visible)
            compare(dashboard.sceneElements.length, 0)
        }

        function test_toggleOpensAndCloses() {
            root.scenesModel = scenes(1)
            renderer.sceneActive = true
            dashboard.toggle()
            verify(dashboard.visible)
            dashboard.toggle()
            tryCompare(dashboard, "visible", false)
            compare(dashboard.sceneElements.length, 0, "tiles destroyed after the fade-out")
        }

        function test_reopenedWhileFadingOutStaysOpen() {
            open(2, 1280, 720)
            dashboard.hide()
            dashboard.display()
            wait(400)
            verify(dashboard.visible)
            compare(dashboard.opacity, 1)
            compare(dashboard.sceneElements.length, 2)
            mouseClick(dashboard.sceneElements[1])
            compare(coreCalls().map(call => call.name), ["remakeStaleThumbnails", "switchScene", "update"])
        }

        function test_tileClickSwitchesScene() {
            open(2, 1280, 720)
            mouseClick(dashboard.sceneElements[1])
            compare(coreCalls().map(call => call.name), ["switchScene", "update"])
            compare(coreCalls()[0].args, ["scene-1"])
            tryCompare(dashboard, "visible", false)
        }

        function test_trashUnloadsScene() {
            open(2, 1280, 720)
            mouseClick(trashOf(dashboard.sceneElements[0]))
            compare(coreCalls().map(call => call.name), ["unloadScene"])
            compare(coreCalls()[0].args, ["scene-0"])
            tryCompare(dashboard, "visible", false)
        }

        // Once closing, a tile no longer hands the core a scene that may be gone.
        function test_tilesIgnoreClicksWhileFadingOut() {
            open(2, 1280, 720)
            dashboard.hide()
            const tile = dashboard.sceneElements[1]
            mouseClick(tile)
            mouseClick(trashOf(tile))
            compare(coreCalls(), [])
            tryCompare(dashboard, "visible", false)
            open(2, 1280, 720)
            mouseClick(dashboard.sceneElements[1])
            compare(coreCalls().map(call => call.name), ["switchScene", "update"], "tiles respond again")
        }

        function test_pointerStaysInTheDashboard_data() {
            return [
                { tag: "right click on a tile", button: Qt.RightButton, onTile: true },
                { tag: "middle click beside the tiles", button: Qt.MiddleButton, onTile: false },
                { tag: "left click beside the tiles", button: Qt.LeftButton, onTile: false },
            ]
        }
        function test_pointerStaysInTheDashboard(data) {
            open(1, 1280, 720)
            mouseWheel(dashboard, 20, 20, 0, -120)
            compare(viewport.wheels, 0)
            if (data.onTile)
                mouseClick(dashboard.sceneElements[0], 100, 100, data.button)
            else
                mouseClick(dashboard, 20, 300, data.button)
            compare(coreCalls(), [])
            compare(viewportPresses.count, 0)
            tryCompare(dashboard, "visible", false)
        }

        function test_sceneNameIsPlainText() {
            root.width = 1280
            root.height = 720
            root.scenesModel = [{ uuid: "scene-0", name: "/tmp/<b>bold</b><img src=\"x.png\">.obj", active: true }]
            renderer.sceneActive = true
            dashboard.display()
            const label = nameTextOf(dashboard.sceneElements[0])
            metrics.text = root.scenesModel[0].name
            compare(label.text, root.scenesModel[0].name)
            fuzzyCompare(label.contentWidth, metrics.advanceWidth, 1)
        }

        // The thumbnail is made after the load; a dashboard opened before must not keep the empty image.
        function test_thumbnailReadAfreshAtEveryOpening() {
            open(1, 1280, 720, true)
            const first = thumbnailOf(dashboard.sceneElements[0])
            tryVerify(() => first.status !== Image.Loading)
            compare(first.implicitWidth, 0)
            dashboard.hide()
            tryCompare(dashboard, "visible", false)
            generatedImages.setImage("scene-0/icon", "#ff0000", 16, 24)
            open(1, 1280, 720, true)
            const second = thumbnailOf(dashboard.sceneElements[0])
            tryCompare(second, "status", Image.Ready)
            compare([second.implicitWidth, second.implicitHeight], [16, 24])
            dashboard.hide()
            tryCompare(dashboard, "visible", false)
            generatedImages.setImage("scene-0/icon", "#00ff00", 32, 20)
            open(1, 1280, 720, true)
            const third = thumbnailOf(dashboard.sceneElements[0])
            tryCompare(third, "status", Image.Ready)
            compare([third.implicitWidth, third.implicitHeight], [32, 20], "what the provider holds now")
        }

        // Opening asks for the thumbnails drawn in another theme; those made anew while the Stash is open
        // replace what its tiles show.
        function test_thumbnailsRemadeWhileOpenReplaceTheShownOnes() {
            generatedImages.setImage("scene-1/icon", "#ff0000", 16, 24)
            root.scenesModel = scenes(2)
            renderer.sceneActive = true
            dashboard.display()
            compare(coreCalls().map(call => call.name), ["remakeStaleThumbnails"])
            const thumbnail = thumbnailOf(dashboard.sceneElements[1])
            tryCompare(thumbnail, "status", Image.Ready)
            compare([thumbnail.implicitWidth, thumbnail.implicitHeight], [16, 24])
            generatedImages.setImage("scene-1/icon", "#00ff00", 32, 20)
            dashboard.reloadThumbnails()
            tryCompare(thumbnail, "implicitWidth", 32)
            compare(thumbnail.implicitHeight, 20)
            compare(thumbnail, thumbnailOf(dashboard.sceneElements[1]), "the same tile, not a new one")
        }
    }
}
