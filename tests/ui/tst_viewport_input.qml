import QtQuick
import QtTest
import Tarvolo 1.0
import QuennixTest
import "mocks"

// The viewport's input areas inside a stand-in viewport item, under a stand-in panel with a text field.
WindowRoot {
    id: root

    readonly property int leftMouseButton: 0
    readonly property int rightMouseButton: 1
    readonly property int middleMouseButton: 2
    readonly property int touchButton: 3
    property int currentModifiers: 0

    WorkbenchRendererMock {
        id: renderer

        x: 0
        y: 0
        width: root.width
        height: root.height

        ViewportInput { id: input }
    }

    PanelMock { id: initLogo }

    // The import dialog: its opening joins the viewport's call list, so the order shows.
    QtObject {
        id: fileLoadDialog

        function open() { renderer.record("fileLoadDialog.open", arguments) }
    }

    // A panel over the viewport with its own shield and a text field.
    Rectangle {
        id: panel

        x: 500
        y: 20
        width: 200
        height: 100

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
        }

        TextInput {
            id: textField

            width: 180
            height: 20
            text: "name"
        }
    }

    // A viewport whose top-left corner lies off the pixel grid, so that events land between whole pixels.
    Component {
        id: offGridViewport

        Item {
            x: 100.1
            y: 300.5
            width: 200
            height: 200

            ViewportInput {}
        }
    }

    TestCase {
        // Calls as [name, args...], hover moves left out unless asked for.
        function callList(withMoves) {
            return renderer.calls.filter(call => call.name !== "log" && (withMoves || call.name !== "mouseMoved"))
                                 .map(call => [call.name].concat(call.args))
        }

        // Sends one touch event and lets the window deliver it before the next.
        function send(sequence) {
            sequence.commit()
            wait(20)
        }

        name: "ViewportInput"
        when: windowShown

        function init() {
            initLogo.visible = false
            renderer.activeViewMode = "geo"
            root.currentModifiers = 0
            renderer.clear()
        }

        function test_clicks_data() {
            const ctrl = Qt.ControlModifier, shift = Qt.ShiftModifier
            return [
                { tag: "left in the 3D view", button: Qt.LeftButton, mode: "geo", modifiers: 0,
                  calls: [["mousePressed", 0, 40, 50, 0], ["mouseReleased", 0, 0], ["mouseClicked", 0, 0]] },
                { tag: "left in the UV view", button: Qt.LeftButton, mode: "uv", modifiers: 0,
                  calls: [["mousePressed", 0, 40, 50, 0], ["mouseReleased", 0, 0]] },
                { tag: "right", button: Qt.RightButton, mode: "geo", modifiers: 0,
                  calls: [["mousePressed", 1, 40, 50, 0], ["mouseReleased", 1, 0]] },
                { tag: "middle", button: Qt.MiddleButton, mode: "geo", modifiers: 0,
                  calls: [["mousePressed", 2, 40, 50, 0], ["mouseReleased", 2, 0]] },
                { tag: "with Control", button: Qt.LeftButton, mode: "geo", modifiers: ctrl,
                  calls: [["mousePressed", 0, 40, 50, 0x04000000], ["mouseReleased", 0, 0x04000000],
                          ["mouseClicked", 0, 0x04000000]] },
                { tag: "with Control and Shift", button: Qt.RightButton, mode: "uv", modifiers: ctrl | shift,
                  calls: [["mousePressed", 1, 40, 50, 0x06000000], ["mouseReleased", 1, 0x06000000]] },
            ]
        }

        function test_clicks(data) {
            renderer.activeViewMode = data.mode
            mouseClick(input, 40, 50, data.button, data.modifiers)
            compare(callList(false), data.calls)
        }

        // A double-click arrives as a click, then a press, the double-click and the release.
        function test_doubleClicks_data() {
            const firstClick = code => [["mousePressed", code, 40, 50, 0], ["mouseReleased", code, 0]]
            return [
                { tag: "left on the start backdrop", button: Qt.LeftButton, backdrop: true,
                  calls: firstClick(0).concat([["mouseClicked", 0, 0], ["mousePressed", 0, 40, 50, 0], ["mouseReset"],
                          ["fileLoadDialog.open"], ["mouseReset"], ["mouseReleased", 0, 0]]) },
                { tag: "left with a scene", button: Qt.LeftButton, backdrop: false,
                  calls: firstClick(0).concat([["mouseClicked", 0, 0], ["mousePressed", 0, 40, 50, 0], ["mouseReset"],
                          ["mouseReleased", 0, 0]]) },
                { tag: "right switches the view", button: Qt.RightButton, backdrop: true,
                  calls: firstClick(1).concat([["mousePressed", 1, 40, 50, 0], ["mouseDoubleClicked", 1], ["mouseReset"],
                          ["mouseReleased", 1, 0]]) },
                { tag: "middle only resets", button: Qt.MiddleButton, backdrop: false,
                  calls: firstClick(2).concat([["mousePressed", 2, 40, 50, 0], ["mouseReset"], ["mouseReleased", 2, 0]]) },
            ]
        }

        function test_doubleClicks(data) {
            initLogo.visible = data.backdrop
            mouseDoubleClickSequence(input, 40, 50, data.button)
            compare(callList(false), data.calls)
        }

        function test_positionsAreTruncated() {
            verify(createTemporaryObject(offGridViewport, root))
            // The window point (111, 321) lies at (10.9, 20.5) in the off-grid item.
            mousePress(root, 111, 321)
            mouseRelease(root, 111, 321)
            compare(callList(false).slice(0, 2), [["mousePressed", 0, 10, 20, 0], ["mouseReleased", 0, 0]])
        }

        function test_wheelTurns() {
            mouseWheel(input, 100, 100, 0, -120)
            const wheels = renderer.callsNamed("mouseWheel")
            compare(wheels.length, 1)
            compare([wheels[0].args[0].x, wheels[0].args[0].y, wheels[0].args[1].x, wheels[0].args[1].y], [0, -120, 0, 0])
        }

        function test_twoFingerTouch_data() {
            return [
                { tag: "no key pressed yet", modifiers: 0 },
                { tag: "Shift held", modifiers: 0x02000000 },
            ]
        }

        function test_twoFingerTouch(data) {
            root.currentModifiers = data.modifiers
            const touch = touchEvent(input)
            send(touch.press(0, input, 10, 20).press(1, input, 31, 41))
            send(touch.move(0, input, 20, 30).move(1, input, 41, 51))
            send(touch.release(0, input, 20, 30).release(1, input, 41, 51))
            compare(callList(true), [["mousePressed", 3, 20, 30, data.modifiers], ["mouseMoved", 30, 40],
                                     ["mouseReleased", 3, data.modifiers]])
        }

        // Fingers leaving one at a time never release two points together; the gesture still ends, once.
        function test_touchEndsWhenTheFirstFingerLeaves_data() {
            return [
                { tag: "first finger lifted first", first: 0 },
                { tag: "second finger lifted first", first: 1 },
            ]
        }

        function test_touchEndsWhenTheFirstFingerLeaves(data) {
            const points = [[10, 20], [31, 41]]
            const other = 1 - data.first
            const touch = touchEvent(input)
            send(touch.press(0, input, 10, 20).press(1, input, 31, 41))
            // The finger that stays is reported where it is.
            send(touch.release(data.first, input, points[data.first][0], points[data.first][1])
                      .move(other, input, points[other][0], points[other][1]))
            compare(callList(true), [["mousePressed", 3, 20, 30, 0], ["mouseReleased", 3, 0]])
            send(touch.release(other, input, points[other][0], points[other][1]))
            compare(callList(false), [["mousePressed", 3, 20, 30, 0], ["mouseReleased", 3, 0]],
                    "the finger left behind releases nothing more")
        }

        function test_oneFingerCallsNothing() {
            const touch = touchEvent(input)
            send(touch.press(0, input, 10, 20))
            send(touch.move(0, input, 30, 40))
            send(touch.release(0, input, 30, 40))
            compare(callList(true), [], "not as a gesture, nor as the mouse Qt makes of it")
        }

        function test_pressTakesTheFocusFromPanels() {
            textField.forceActiveFocus()
            mouseClick(panel, 100, 80)
            verify(textField.activeFocus, "a click on a panel leaves the focus where it is")
            compare(callList(true), [])
            mouseClick(input, 40, 50, Qt.RightButton)
            verify(renderer.activeFocus && !textField.activeFocus)
        }

        // Hover follows the display's own pointer, which synthesized moves cannot drive reliably.
        function test_hoverIsPassedOn() {
            if (!SystemPointer.available())
                skip("needs xdotool and an X server")
            const start = input.mapToGlobal(60, 70)
            verify(SystemPointer.play(["mousemove", String(Math.round(start.x)), String(Math.round(start.y)),
                                       "sleep", "0.2", "mousemove_relative", "--", "15", "5",
                                       "sleep", "0.2", "mousemove_relative", "--", "15", "5"]))
            tryVerify(() => renderer.callsNamed("mouseMoved").some(call => call.args[0] === 90 && call.args[1] === 80),
                      3000)
            const moves = renderer.callsNamed("mouseMoved").map(call => call.args)
            verify(moves.some(move => move[0] === 75 && move[1] === 75), JSON.stringify(moves))
            compare(renderer.callsNamed("mousePressed"), [], "no button involved")
            SystemPointer.play(["mousemove", "0", "0"])
        }
    }
}
