import QtQuick
import QtTest
import Tarvolo 1.0
import QuennixTest
import "mocks"
import "ItemSearch.js" as Search

// The unit-scale button and its "Unit System" dialog in the window's bottom-right corner, beside the view
// toggle, over a viewport that takes every button, the wheel and the hover. The core stand-in keeps a unit
// per scene; the pack panel's option page shows the unit in its texel density row.
WindowRoot {
    id: root

    CoreRendererMock { id: renderer }
    SettingsGuiMock { id: settingsGui }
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

    // The pack panel, forwarding the label refresh to its option page as the real one does.
    Item {
        id: unwrapMenu
        visible: false
        width: 256
        height: 560
        function updateUnitTypeLabel() { packArea.updateUnitTypeLabel() }
        OptionsAreaPack { id: packArea }
    }
    UVChannelListMock {
        id: uvChannelList
        anchors.right: parent.right
        width: 216
        height: parent.height
    }
    ViewmodeInterface { id: viewmodeInterface }
    UnitScaleInterface { id: unitScaleInterface }

    readonly property string sceneA: "0a1b2c3d-0000-4000-8000-00000000000a"
    readonly property string sceneB: "0a1b2c3d-0000-4000-8000-00000000000b"

    function face() { return unitScaleInterface.children[0] }
    function label() { return face().children[0] }
    function dialog() { return unitScaleInterface.children[1] }
    function dialogWindow() { return dialog().children[2] }
    function find(test) { return Search.findItem(unitScaleInterface, test) }
    function radio(unit) { return find(item => item.checked !== undefined && item.text === unit) }
    function checkedUnits() {
        return ["mm", "cm", "m", "km", "in", "ft", "mi"].filter(unit => radio(unit).checked)
    }
    function scaleRow() { return find(item => item.name === "Unit Scale") }
    function spinBox() { return scaleRow().children[3].children[0] }
    function scaleField() { return spinBox().contentItem }
    function closeButton() { return find(item => item.text === "Close" && item.flat !== undefined) }
    function density() { return Search.findItem(packArea, item => item.name === "Texel Density").description }
    function sentUnits() { return renderer.callsNamed("setSceneUnit").map(call => [call.args[0], call.args[1]]) }
    function activate(sceneId) {
        renderer.sceneActive = true
        renderer.currentSceneId = sceneId
        unitScaleInterface.show()
    }
    function openDialog() {
        testCase.mouseClick(face(), 60, 14)
        testCase.verify(dialog().visible)
    }
    function typeScale(text) {
        testCase.mouseClick(scaleField(), 30, 17)
        for (const c of text)
            testCase.keyClick(c)
        testCase.keyClick(Qt.Key_Return)
    }

    TestCase {
        id: testCase
        name: "UnitScale"
        when: windowShown

        function init() {
            renderer.sceneUnits = ({})
            activate(root.sceneA)
            renderer.clear()
            viewportPresses.clear()
            viewport.wheels = 0
        }
        function cleanup() {
            closeButton().clicked()
            root.forceActiveFocus()
            root.width = 800
            root.height = 600
            Style.setTheme(0)
        }

        function test_hiddenUntilTheFirstScene() {
            const fresh = createTemporaryObject(Qt.createComponent("qrc:/Tarvolo/ui/UnitScaleInterface.qml"), root)
            verify(!fresh.visible)
            compare(fresh.children[0].children[0].text, "1 m/unit", "the label is read once at creation")
            renderer.sceneActive = false
            const unloaded = createTemporaryObject(Qt.createComponent("qrc:/Tarvolo/ui/UnitScaleInterface.qml"), root)
            compare(unloaded.children[0].children[0].text, "")
        }

        function test_showLoadsTheScenesUnit() {
            verify(unitScaleInterface.visible)
            compare(label().text, "1 m/unit")
            compare(density(), "Pixels per m")
            openDialog()
            compare(checkedUnits(), ["m"])
            compare(scaleField().text, "1.00")
            compare(sentUnits(), [], "showing sends nothing to the core")
        }

        function test_placementAndLook() {
            compare([unitScaleInterface.x, unitScaleInterface.y, unitScaleInterface.width, unitScaleInterface.height],
                    [viewmodeInterface.x - 12 - 120, 600 - 12 - 28, 120, 28])
            compare([face().width, face().height, face().radius], [120, 28, 3])
            compare(label().font.pixelSize, 12)
            compare(label().font.family, roboto_medium.font.family)
            compare(label().font.weight, roboto_medium.font.weight)
            for (const theme of [0, 1]) {
                Style.setTheme(theme)
                verify(Qt.colorEqual(label().color, Style.textColor))
                verify(Qt.colorEqual(face().color, face().isHover ? Style.uvToggleHover : Style.uvToggleDefault))
                verify(Qt.colorEqual(dialog().color, Style.dimmColor))
            }
        }

        function test_dialogCoversTheWindowAndCloses() {
            openDialog()
            const check = () => {
                const corner = dialog().mapToItem(root, 0, 0)
                compare([corner.x, corner.y, dialog().width, dialog().height], [0, 0, root.width, root.height])
                const centre = dialogWindow().mapToItem(root, dialogWindow().width / 2, dialogWindow().height / 2)
                compare([centre.x, centre.y], [root.width / 2, root.height / 2])
            }
            compare([dialogWindow().width, dialogWindow().height, dialogWindow().radius], [256, 560, 8])
            verify(find(item => item.text === "Unit System") !== null)
            check()
            root.width = 1000
            root.height = 700
            check()
            mouseClick(closeButton())
            verify(!dialog().visible)
            verify(unitScaleInterface.visible, "Close hides only the dialog")
            openDialog()
        }

        function test_choosingAUnitSendsItWithTheScale() {
            openDialog()
            mouseClick(radio("in"))
            compare(sentUnits(), [[4, 1]])
            compare(checkedUnits(), ["in"])
            compare(label().text, "1 in/unit")
            compare(density(), "Pixels per in")
            mouseClick(radio("cm"))
            compare(sentUnits(), [[4, 1], [1, 1]])
            compare(checkedUnits(), ["cm"])
            compare([label().text, density()], ["1 cm/unit", "Pixels per cm"])
        }

        function test_scaleButtonsSendTheScaleWithTheUnit() {
            openDialog()
            mouseClick(spinBox().up.indicator)
            compare(sentUnits(), [[2, 2]])
            compare(label().text, "2 m/unit")
            renderer.setSceneUnit(2, 0.01)
            unitScaleInterface.show()
            renderer.clear()
            compare(scaleField().text, "0.01")
            mouseClick(spinBox().down.indicator)
            compare(sentUnits(), [], "nothing below the least scale")
        }

        function test_typedScales_data() {
            return [
                { tag: "one million", typed: "1000000", sent: [[2, 1000000]], shown: "1000000.00",
                  button: "1e+06 m/unit" },
                { tag: "zero on the way to a half is held back", typed: "0.5", sent: [[2, 0.5]], shown: "0.50",
                  button: "0.5 m/unit" },
                { tag: "beyond the top is cut at the commit", typed: "99999999", sent: [[2, 21474836.47]],
                  shown: "21474836.47", button: "2.14748e+07 m/unit" },
                { tag: "zero becomes the least scale at the commit", typed: "0", sent: [[2, 0.01]], shown: "0.01",
                  button: "0.01 m/unit" },
            ]
        }
        function test_typedScales(data) {
            openDialog()
            typeScale(data.typed)
            const sent = sentUnits()
            const last = sent[sent.length - 1]
            verify(sent.every(call => call[1] >= 0.01 && call[1] <= 21474836.47), JSON.stringify(sent))
            compare(last[0], data.sent[0][0])
            fuzzyCompare(last[1], data.sent[0][1], 1e-6 * data.sent[0][1])
            compare(scaleField().text, data.shown)
            compare(label().text, data.button)
        }

        function test_scenesKeepTheirOwnUnits() {
            openDialog()
            mouseClick(radio("cm"))
            typeScale("2.54")
            compare(label().text, "2.54 cm/unit")
            activate(root.sceneB)
            compare([label().text, density(), scaleField().text], ["1 m/unit", "Pixels per m", "1.00"])
            compare(checkedUnits(), ["m"])
            verify(dialog().visible, "a scene switch keeps the dialog open")
            activate(root.sceneA)
            compare([label().text, density(), scaleField().text], ["2.54 cm/unit", "Pixels per cm", "2.54"])
            compare(checkedUnits(), ["cm"])
        }

        function test_unloadingHidesBothUntilTheNextScene() {
            openDialog()
            unitScaleInterface.hide()
            verify(!unitScaleInterface.visible && !dialog().visible)
            renderer.sceneActive = false
            activate(root.sceneB)
            verify(unitScaleInterface.visible)
            verify(dialog().visible, "the dialog comes back open")
            compare(label().text, "1 m/unit")
        }

        function test_dimmedAreaKeepsEveryButtonAndTheWheel() {
            openDialog()
            for (const button of [Qt.LeftButton, Qt.RightButton, Qt.MiddleButton])
                mouseClick(root, 40, 40, button)
            mouseWheel(root, 40, 40, 0, -120)
            mouseDrag(root, 40, 40, 100, 50, Qt.RightButton)
            compare(viewportPresses.count, 0)
            compare(viewport.wheels, 0)
            verify(dialog().visible, "a click beside the window does not close it")
            mouseClick(root, face().mapToItem(root, 60, 14).x, face().mapToItem(root, 60, 14).y)
            verify(dialog().visible, "the button lies under the overlay too")
            closeButton().clicked()
            mouseClick(root, 40, 40, Qt.RightButton)
            compare(viewportPresses.count, 1, "without the dialog the viewport takes it")
        }

        // Hover follows the display's own pointer, which synthesized moves cannot drive reliably.
        function test_dimmedAreaKeepsTheHover() {
            if (!SystemPointer.available())
                skip("needs xdotool and an X server")
            const moveTo = (x, y) => {
                const point = root.mapToGlobal(x, y)
                verify(SystemPointer.play(["mousemove", String(Math.round(point.x)), String(Math.round(point.y))]))
            }
            // Positions, not hover flags, tell that the display's pointer has arrived: synthesized clicks of
            // earlier cases leave stale hover behind.
            moveTo(150, 150)
            tryVerify(() => viewport.containsMouse && viewport.mouseX === 150 && viewport.mouseY === 150, 3000)
            openDialog()
            const shield = dialog().children[0]
            moveTo(160, 160)
            tryVerify(() => shield.containsMouse && shield.mouseX === 160 && shield.mouseY === 160, 3000)
            verify(!viewport.containsMouse, "the viewport lost the hover")
            compare([viewport.mouseX, viewport.mouseY], [150, 150], "and saw no move")
            SystemPointer.play(["mousemove", "0", "0"])
        }
    }
}
