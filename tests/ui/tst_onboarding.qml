import QtQuick
import QtTest
import Tarvolo 1.0
import "mocks"
import "ItemSearch.js" as Search

// The first-run slides, made as the window makes them: from the component file, as a child of the root,
// over a viewport that takes every button and the wheel.
WindowRoot {
    id: root

    width: 1280
    height: 720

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

    function findItem(item, accept) {
        return Search.findItem(item, accept)
    }

    TestCase {
        name: "Onboarding"
        when: windowShown

        property var onboarding: null

        function make() {
            const component = Qt.createComponent("qrc:/Tarvolo/ui/Onboarding.qml")
            compare(component.status, Component.Ready, component.errorString())
            onboarding = component.createObject(root)
            verify(onboarding)
            return onboarding
        }
        function dialog() { return findItem(onboarding, item => item.currentSlide !== undefined) }
        function button(label) { return findItem(onboarding, item => item.text === label && item.clicked !== undefined) }
        function dots() { return findItem(onboarding, item => item.dots !== undefined).dots }
        function filled() { return dots().map(dot => dot.filled) }

        function cleanup() {
            if (onboarding)
                onboarding.destroy()
            onboarding = null
            root.hasUnwrapper = false
            renderer.clear()
            viewportPresses.clear()
            viewport.wheels = 0
            wait(0)
        }

        function test_dotsPerEdition_data() {
            return [
                { tag: "packing", unwrapper: false, dots: 5, row: 90 },
                { tag: "unwrapping", unwrapper: true, dots: 6, row: 110 },
            ]
        }
        function test_dotsPerEdition(data) {
            root.hasUnwrapper = data.unwrapper
            make()
            compare(dots().length, data.dots)
            compare(filled(), [true].concat(new Array(data.dots - 1).fill(false)))
            tryCompare(findItem(onboarding, item => item.dots !== undefined), "width", data.row)
        }

        function test_layoutInTheDialog() {
            make()
            const dlg = dialog()
            compare([dlg.width, dlg.height], [546, 568])
            compare([dlg.x, dlg.y], [(1280 - 546) / 2, (720 - 568) / 2])
            const backButton = button("back")
            const row = backButton.parent
            tryCompare(row, "width", 352)
            const rowTop = row.mapToItem(dlg, 0, 0).y
            const indicator = findItem(onboarding, item => item.dots !== undefined)
            compare([rowTop, rowTop + row.height], [482, 512])
            compare(indicator.mapToItem(dlg, 0, 0).y, 512)
            tryCompare(row, "width", 352)
        }

        function test_stepping() {
            make()
            const dlg = dialog()
            verify(!button("back").enabled, "back is disabled on the first slide")
            mouseClick(button("next"))
            mouseClick(button("next"))
            mouseClick(button("back"))
            compare(dlg.currentSlide, 1)
            compare(filled(), [true, true, false, false, false])
            verify(button("back").enabled)
            verify(findItem(onboarding, item => item.text === "Import your 3D model"))
            for (let i = 1; i < 4; ++i)
                mouseClick(button("next"))
            compare(dlg.currentSlide, 4)
            verify(button("close"), "the last slide's right-hand button reads close")
            compare(filled(), [true, true, true, true, true])
            compare(renderer.callsNamed("disableFirstRun").length, 0)
        }

        // Every slide of the packing edition shows its own picture at full size.
        function test_everySlidePictureLoads() {
            make()
            const dlg = dialog()
            const image = findItem(onboarding, item => item.status !== undefined && item.sourceSize !== undefined)
            const sources = []
            for (let i = 0; i < 5; ++i) {
                dlg.currentSlide = i
                tryCompare(image, "status", Image.Ready)
                compare([image.implicitWidth, image.implicitHeight, image.width, image.height], [546, 324, 546, 324])
                sources.push(String(image.source))
            }
            compare(new Set(sources).size, 5)
        }

        // A second press before the overlay is gone stores nothing twice.
        function test_closeOnTheLastSlideStoresOnceAndEnds() {
            make()
            for (let i = 0; i < 4; ++i)
                mouseClick(button("next"))
            const close = button("close")
            close.clicked()
            close.clicked()
            compare(renderer.callsNamed("disableFirstRun").length, 1)
            tryVerify(() => findItem(root, item => item.currentSlide !== undefined) === null)
            onboarding = null
        }

        function test_pointerStaysOnTheOverlay_data() {
            return [
                { tag: "left", button: Qt.LeftButton },
                { tag: "right", button: Qt.RightButton },
                { tag: "middle", button: Qt.MiddleButton },
            ]
        }
        function test_pointerStaysOnTheOverlay(data) {
            make()
            mouseClick(onboarding, 20, 20, data.button)
            mouseWheel(onboarding, 20, 20, 0, -120)
            compare(viewportPresses.count, 0)
            compare(viewport.wheels, 0)
            verify(onboarding.visible, "a click beside the dialog does not close it")
            compare(dialog().currentSlide, 0)
        }
    }
}
