import QtQuick
import QtTest
import Tarvolo 1.0
import "mocks"
import "ItemSearch.js" as Search

// The quit dialog over a window that, like the real one, opens it on Escape from its root key handler, has a
// Space shortcut and a viewport that takes every button and the wheel.
WindowRoot {
    id: root

    focus: true
    property int rootKeys: 0

    function spawnQuitDialog() {
        const component = Qt.createComponent("qrc:/Tarvolo/ui/QuitDialog.qml")
        if (component.status !== Component.Ready)
            renderer.log(component.errorString())
        else
            component.createObject(root, { x: 0, y: 0 })
    }
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape)
            spawnQuitDialog()
        else
            ++rootKeys
    }

    RendererMock { id: renderer }
    SignalingMock { id: signaling }
    FontLoader { id: roboto_medium; source: "qrc:/Tarvolo/assets/fonts/Roboto-Medium.ttf" }
    FontLoader { id: roboto_regular; source: "qrc:/Tarvolo/assets/fonts/Roboto-Regular.ttf" }

    Shortcut { id: spaceShortcut; sequence: "Space"; context: Qt.WindowShortcut }
    SignalSpy { id: shortcutSpy; target: spaceShortcut; signalName: "activated" }

    MouseArea {
        id: viewport
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        property int wheels: 0
        onWheel: ++wheels
    }
    SignalSpy { id: viewportPresses; target: viewport; signalName: "pressed" }

    function openDialogs() {
        const found = []
        for (let i = 0; i < root.children.length; ++i)
            if (root.children[i].returnControl !== undefined)
                found.push(root.children[i])
        return found
    }
    function findByText(item, text) {
        return Search.findItem(item, found => found.text === text)
    }

    TestCase {
        name: "QuitDialog"
        when: windowShown

        function init() {
            root.forceActiveFocus()
            root.rootKeys = 0
            shortcutSpy.clear()
            viewportPresses.clear()
            viewport.wheels = 0
        }
        function cleanup() {
            for (const dialog of openDialogs())
                dialog.destroy()
            wait(0)
        }

        function test_escapeOpensAndClosesAndFocusReturns() {
            keyClick(Qt.Key_Escape)
            compare(openDialogs().length, 1)
            const dialog = openDialogs()[0]
            verify(dialog.activeFocus)
            compare([dialog.width, dialog.height], [root.width, root.height])
            tryCompare(dialog, "opacity", 1)
            keyClick(Qt.Key_Escape)
            wait(0)
            compare(openDialogs().length, 0, "the second Escape closes instead of opening another")
            verify(root.activeFocus)
            keyClick(Qt.Key_Escape)
            compare(openDialogs().length, 1, "a third Escape opens a fresh one")
        }

        function test_dropShadowBelowThePanel() {
            keyClick(Qt.Key_Escape)
            tryCompare(openDialogs()[0], "opacity", 1)
            root.color = "#ffffff"
            waitForRendering(root)
            const image = grabImage(root)
            root.color = "#000000"
            const grey = (x, y) => image.pixel(x, y).r * 255
            // The panel (460 x 220) is centred in the 800 x 600 window, over the dimmed overlay.
            const below = grey(400, 410 + 3)
            verify(below < grey(40, 40) - 5, "below the panel: " + below + " beside it: " + grey(40, 40))
            verify(grey(400, 190 - 4) > below, "the shadow falls downwards")
        }

        function test_cancelDuringFadeInClosesAtOnce() {
            keyClick(Qt.Key_Escape)
            const dialog = openDialogs()[0]
            const cancel = findByText(dialog, "Cancel")
            verify(cancel)
            verify(dialog.opacity < 1)
            mouseClick(cancel)
            wait(0)
            compare(openDialogs().length, 0)
            verify(root.activeFocus)
            keyClick(Qt.Key_A)
            compare(root.rootKeys, 1, "the window's keys act at once, without a click")
        }

        // Keys, window shortcuts included, stop at the dialog.
        function test_everyKeyStopsAtTheDialog_data() {
            return [
                { tag: "Space shortcut", key: Qt.Key_Space },
                { tag: "Enter", key: Qt.Key_Return },
                { tag: "letter", key: Qt.Key_D },
            ]
        }
        function test_everyKeyStopsAtTheDialog(data) {
            keyClick(Qt.Key_Escape)
            keyClick(data.key)
            compare(shortcutSpy.count, 0)
            compare(root.rootKeys, 0)
            compare(openDialogs().length, 1)
        }

        function test_pointerNeverReachesTheWindowBelow_data() {
            return [
                { tag: "left", button: Qt.LeftButton },
                { tag: "right", button: Qt.RightButton },
                { tag: "middle", button: Qt.MiddleButton },
            ]
        }
        function test_pointerNeverReachesTheWindowBelow(data) {
            keyClick(Qt.Key_Escape)
            const dialog = openDialogs()[0]
            mouseClick(dialog, 10, 10, data.button)
            mouseDrag(dialog, 20, 20, 100, 60, data.button)
            mouseWheel(dialog, 30, 30, 0, -120)
            compare(viewportPresses.count, 0)
            compare(viewport.wheels, 0)
            compare(openDialogs().length, 1, "a click beside the panel does not close it")
        }
    }
}
