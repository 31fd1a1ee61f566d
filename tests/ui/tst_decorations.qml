import QtQuick
import QtQuick.Controls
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

    Rectangle {
        id: framed
        x: 20; y: 20; width: 70; height: 44
        color: "#000000"
        CustomElementBorder { id: frame; borderWidth: 2; borderColor: "#ff0000" }
    }

    Rectangle {
        id: gradientPanel
        x: 120; y: 20; width: 40; height: 200
        gradient: PanelGradient {}
    }

    // A panel like the pack option area: a control in the top strip, one below, and the dimmer.
    Rectangle {
        id: dimmedPanel
        x: 200; y: 20; width: 200; height: 300
        color: "#ffffff"
        MouseArea { id: topControl; x: 0; y: 10; width: 100; height: 40; hoverEnabled: true }
        MouseArea { id: lowControl; x: 0; y: 150; width: 100; height: 40; hoverEnabled: true }
        Dimmer { id: dimmer; anchors.topMargin: 69 }
    }

    Item {
        id: hintHost
        x: 450; y: 20; width: 64; height: 64
        Hint { id: hint; label: "Import"; x: 70; y: 16 }
    }

    SignalSpy { id: topClicks; target: topControl; signalName: "clicked" }
    SignalSpy { id: lowClicks; target: lowControl; signalName: "clicked" }

    function near(colour, expected, tolerance) {
        const e = Qt.color(expected)
        return Math.abs(colour.r - e.r) * 255 <= tolerance && Math.abs(colour.g - e.g) * 255 <= tolerance
                && Math.abs(colour.b - e.b) * 255 <= tolerance
    }

    TestCase {
        name: "Decorations"
        when: windowShown

        function cleanup() {
            Style.setTheme(0)
            dimmer.visible = false
            hint.visible = false
            topClicks.clear()
            lowClicks.clear()
        }

        function test_borderReachesBeyondItsParent() {
            compare([frame.x, frame.y, frame.width, frame.height, frame.z], [-2, -2, 74, 48, -1])
            const image = grabImage(root)
            verify(near(image.pixel(framed.x - 1, framed.y + 20), "#ff0000", 0), "frame left of the element")
            verify(near(image.pixel(framed.x + 70, framed.y + 20), "#ff0000", 0), "frame right of the element")
            verify(near(image.pixel(framed.x + 35, framed.y + 20), "#000000", 0), "the element covers the frame")
        }

        function test_panelGradientRunsTopToBottom_data() {
            return [{ tag: "dark", theme: 0, top: "#222222", bottom: "#201f1f" },
                    { tag: "light", theme: 1, top: "#f7f8f9", bottom: "#f7f8f9" }]
        }

        function test_panelGradientRunsTopToBottom(data) {
            Style.setTheme(data.theme)
            waitForRendering(gradientPanel)
            const image = grabImage(gradientPanel)
            verify(near(image.pixel(20, 0), data.top, 1), "top row " + image.pixel(20, 0))
            verify(near(image.pixel(20, 199), data.bottom, 1), "bottom row " + image.pixel(20, 199))
        }

        function test_dimmerCoversBelowItsMargin_data() {
            // #DD000000 and #bbe5e5e5 over the white panel
            return [{ tag: "dark", theme: 0, dimmed: "#222222" }, { tag: "light", theme: 1, dimmed: "#ececec" }]
        }

        function test_dimmerCoversBelowItsMargin(data) {
            Style.setTheme(data.theme)
            compare([dimmer.z, dimmer.radius, dimmer.height], [3, 4, dimmedPanel.height - 69])
            dimmer.visible = true
            waitForRendering(dimmedPanel)
            const image = grabImage(dimmedPanel)
            verify(near(image.pixel(100, 150), data.dimmed, 2), "dimmed " + image.pixel(100, 150))
            verify(near(image.pixel(100, 30), "#ffffff", 0), "top strip " + image.pixel(100, 30))
        }

        function test_dimmerTakesClicksAndHover() {
            mouseMove(lowControl, 50, 20)
            verify(lowControl.containsMouse, "without the dimmer the control shows hover")
            mouseClick(lowControl, 50, 20)
            compare(lowClicks.count, 1, "without the dimmer the control reacts")
            mouseMove(root, 5, 5)
            dimmer.visible = true
            mouseMove(lowControl, 50, 20)
            mouseMove(lowControl, 52, 22)
            verify(!lowControl.containsMouse, "no hover beneath the dimmer")
            mouseClick(lowControl, 50, 20)
            compare(lowClicks.count, 1)
            mouseClick(topControl, 50, 20)
            compare(topClicks.count, 1, "the top strip stays operable")
        }

        function test_hintTiming() {
            compare([hint.delay, hint.timeout, hint.text], [360, 5000, ""])
            compare(hint.contentItem.text, "Import")
            verify(Qt.colorEqual(hint.contentItem.color, Style.textColor))
            verify(Qt.colorEqual(hint.background.color, Style.panelTopColor))
            hint.visible = true
            wait(200)
            verify(!hint.opened, "not before the delay")
            hint.visible = false
            wait(300)
            verify(!hint.opened, "left before the delay: never shown")
            hint.visible = true
            tryVerify(() => hint.opened, 1000)
        }

        function test_hintsDisabledWaitADay() {
            Style.hintsEnabled = false
            compare(hint.delay, 86400000)
            Style.hintsEnabled = true
            compare(hint.delay, 360)
        }

        function test_hintRequiresItsLabel() {
            let error = ""
            try {
                Qt.createQmlObject("import Tarvolo 1.0\nHint {}", hintHost, "qrc:/Tarvolo/ui/HintProbe.qml")
            } catch (e) {
                error = e.qmlErrors.map(qmlError => qmlError.message).join("; ")
            }
            verify(/Required property label was not initialized/.test(error), error)
        }

        function test_progressBarFill_data() {
            return [{ tag: "0", value: 0, visible: false },
                    { tag: "0.1: at least its height", value: 0.1, visible: true, width: 6.4 },
                    { tag: "5", value: 5, visible: true, width: 31.2 },
                    { tag: "10", value: 10, visible: true, width: 62.4 },
                    { tag: "12: capped", value: 12, visible: true, width: 62.4 },
                    { tag: "empty range", value: 1, maximum: 0, visible: true, width: 62.4 }]
        }

        function test_progressBarFill(data) {
            const component = Qt.createComponent("qrc:/Tarvolo/ui/ProgressBar.qml")
            const bar = createTemporaryObject(component, root,
                                              { value: data.value, maximum: data.maximum === undefined ? 10 : data.maximum })
            verify(bar)
            const filled = bar.children[0]
            compare(filled.visible, data.visible)
            if (data.visible) {
                fuzzyCompare(filled.width, data.width, 1e-9)
                compare([filled.x, filled.y], [0.8, 0.8])
                fuzzyCompare(filled.height, 6.4, 1e-9)
            }
            compare(String(bar.color), "#d3d3d3")
        }

        // A file of the module that imports Qt Quick Controls keeps the Controls bar (the run button's);
        // without Controls the name reaches the module's own bar.
        function test_progressBarDoesNotShadowControls() {
            const withControls = createTemporaryQmlObject(
                "import QtQuick\nimport QtQuick.Controls\nimport Tarvolo 1.0\nProgressBar {}", root,
                "qrc:/Tarvolo/ui/ProbeWithControls.qml")
            verify(withControls.indeterminate !== undefined, "the Controls ProgressBar")
            const plain = createTemporaryQmlObject("import QtQuick\nimport Tarvolo 1.0\nProgressBar {}", root,
                                                   "qrc:/Tarvolo/ui/ProbePlain.qml")
            compare(plain.maximum, 10)
            verify(plain.indeterminate === undefined)
        }
    }
}
