import QtQuick
import QtTest
import Tarvolo 1.0
import QuennixTest
import "mocks"
import "ItemSearch.js" as Search

// The view-mode toggle beside the channel list, with the window's handler of viewModeChanged and a core
// that reports every switch during the call.
WindowRoot {
    id: root

    CoreRendererMock { id: renderer }
    SignalingMock { id: signaling }
    FontLoader { id: roboto_medium; source: "qrc:/Tarvolo/assets/fonts/Roboto-Medium.ttf" }
    FontLoader { id: roboto_regular; source: "qrc:/Tarvolo/assets/fonts/Roboto-Regular.ttf" }

    MouseArea {
        id: viewport
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
    }
    SignalSpy { id: viewportPresses; target: viewport; signalName: "pressed" }

    UVChannelListMock {
        id: uvChannelList
        anchors.right: parent.right
        width: 216
        height: parent.height
    }
    ViewmodeInterface { id: viewmodeInterface }

    Connections {
        target: signaling
        function onViewModeChanged(isGeoMode) { viewmodeInterface.setState(isGeoMode) }
    }

    Component {
        id: toggleComponent
        ViewmodeInterface {}
    }

    function face() { return viewmodeInterface.children[0] }
    function icons() { return [face().children[0], face().children[1]] }
    function opacities() { return icons().map(icon => icon.opacity) }
    function hint() {
        return Array.prototype.slice.call(face().data).find(object => object.label !== undefined)
    }
    function fileName(url) { return String(url).replace(/.*\//, "") }

    TestCase {
        name: "ViewmodeToggle"
        when: windowShown

        function init() {
            tryCompare(face(), "y", 0, 3000)
            viewmodeInterface.setState(true)
            renderer.geoMode = true
            renderer.clear()
            viewportPresses.clear()
        }
        function cleanup() {
            Style.setTheme(0)
            Style.hintsEnabled = true
            uvChannelList.width = 216
        }

        function test_placementFollowsTheList() {
            compare([viewmodeInterface.x, viewmodeInterface.y, viewmodeInterface.width, viewmodeInterface.height],
                    [800 - 216 - 12 - 53, 600 - 12 - 28, 53, 28])
            compare([face().x, face().width, face().height, face().radius], [0, 53, 28, 3])
            const [geo, uv] = icons()
            compare([geo.x, geo.y, geo.width, geo.height], [4, 4, 20, 20])
            compare([uv.x, uv.y, uv.width, uv.height], [53 - 4 - 18, 5, 18, 18])
            compare(hint().label, "Toggle view mode")
            uvChannelList.width = 230
            compare(viewmodeInterface.x, 800 - 230 - 12 - 53, "the list's scroll bar pushes it left")
        }

        function test_slidesInFromBelowTheWindow() {
            const toggle = createTemporaryObject(toggleComponent, root)
            const slidingFace = toggle.children[0]
            compare(slidingFace.y, 120, "starts out of sight")
            tryCompare(slidingFace, "y", 0, 3000)
        }

        function test_setStateShowsTheMode_data() {
            return [
                { tag: "3D", states: [true], shown: [1.0, 0.3] },
                { tag: "UV", states: [false], shown: [0.3, 1.0] },
                { tag: "3D again changes nothing", states: [true, true], shown: [1.0, 0.3] },
                { tag: "UV twice", states: [false, false], shown: [0.3, 1.0] },
                { tag: "UV then 3D", states: [false, true], shown: [1.0, 0.3] },
            ]
        }
        function test_setStateShowsTheMode(data) {
            for (const state of data.states)
                viewmodeInterface.setState(state)
            compare(viewmodeInterface.isGeoMode, data.states[data.states.length - 1])
            fuzzyCompare(opacities()[0], data.shown[0], 1e-6)
            fuzzyCompare(opacities()[1], data.shown[1], 1e-6)
            compare(renderer.callsNamed("toggleActiveViewMode").length, 0, "showing asks nothing of the core")
        }

        function test_leftClickAsksTheCore() {
            mouseClick(face(), 26, 14)
            compare(renderer.callsNamed("toggleActiveViewMode").length, 1)
            compare(viewmodeInterface.isGeoMode, false, "the core's answer is shown")
            fuzzyCompare(opacities()[1], 1.0, 1e-6)
            mouseDoubleClickSequence(face(), 26, 14)
            compare(renderer.callsNamed("toggleActiveViewMode").length, 3, "two quick clicks toggle twice")
            compare(viewmodeInterface.isGeoMode, false, "and end where they started")
            compare(viewportPresses.count, 0)
        }

        function test_otherButtonsAreNotTaken() {
            mousePress(face(), 26, 14, Qt.RightButton)
            mouseRelease(face(), 26, 14, Qt.RightButton)
            mouseClick(face(), 26, 14, Qt.MiddleButton)
            compare(renderer.callsNamed("toggleActiveViewMode").length, 0)
            compare(viewportPresses.count, 2, "they reach what lies beneath")
            verify(viewmodeInterface.isGeoMode)
        }

        function test_otherCausesOfASwitchAreShown() {
            signaling.viewModeChanged(false)
            compare(viewmodeInterface.isGeoMode, false)
            signaling.viewModeChanged(true)
            compare(viewmodeInterface.isGeoMode, true)
        }

        function test_themeSwitch() {
            // Synthesized clicks of earlier cases may have left the face hovered.
            const faceColour = () => face().isHover ? Style.uvToggleHover : Style.uvToggleDefault
            verify(Qt.colorEqual(face().color, faceColour()))
            compare(icons().map(icon => fileName(icon.source)), ["display_mesh_light.svg", "display_uvpack_light.svg"])
            Style.setTheme(1)
            verify(Qt.colorEqual(face().color, faceColour()))
            compare(icons().map(icon => fileName(icon.source)),
                    ["display_mesh_light_lt.svg", "display_uvpack_light_lt.svg"])
            for (const icon of icons())
                tryCompare(icon, "status", Image.Ready)
        }

        // Hover follows the display's own pointer, which synthesized moves cannot drive reliably.
        function test_hoverAndHint() {
            if (!SystemPointer.available())
                skip("needs xdotool and an X server")
            // Positions, not hover flags, tell that the display's pointer has arrived: synthesized clicks of
            // earlier cases leave stale hover behind.
            const away = root.mapToGlobal(100, 100)
            verify(SystemPointer.play(["mousemove", String(Math.round(away.x)), String(Math.round(away.y))]))
            tryVerify(() => viewport.mouseX === 100 && viewport.mouseY === 100, 3000)
            verify(!face().isHover)
            const point = face().mapToGlobal(26, 14)
            const area = Search.findItem(face(), item => item.hoverEnabled !== undefined)
            compare(area.cursorShape, Qt.PointingHandCursor)
            for (const hintsOn of [true, false]) {
                Style.hintsEnabled = hintsOn
                verify(SystemPointer.play(["mousemove", String(Math.round(point.x)), String(Math.round(point.y))]))
                tryVerify(() => Qt.colorEqual(face().color, Style.uvToggleHover), 3000)
                if (hintsOn) {
                    tryVerify(() => hint().opened, 3000)
                    compare(hint().y, -42)
                } else {
                    wait(700)
                    verify(!hint().opened, "no hint while hints are off")
                }
                verify(SystemPointer.play(["mousemove", "0", "0"]))
                tryVerify(() => Qt.colorEqual(face().color, Style.uvToggleDefault), 3000)
                tryVerify(() => !hint().visible, 3000)
            }
        }
    }
}
