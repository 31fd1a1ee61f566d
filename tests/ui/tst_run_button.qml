import QtQuick
import QtQuick.Controls.Material
import QtTest
import Tarvolo 1.0
import "mocks"

// The run button in a panel of the pack panel's width, over a stand-in for the viewport. The activity
// timer is driven by the test: its interval is pushed out of reach and its ticks are fired by hand.
WindowRoot {
    id: root

    WorkbenchRendererMock { id: renderer }
    FontLoader { id: roboto_medium; source: "qrc:/Tarvolo/assets/fonts/Roboto-Medium.ttf" }
    FontLoader { id: roboto_regular; source: "qrc:/Tarvolo/assets/fonts/Roboto-Regular.ttf" }

    MouseArea {
        id: viewport

        property int presses: 0
        property int wheels: 0

        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onPressed: presses++
        onWheel: wheels++
    }

    Item {
        id: panel

        x: 100
        y: 100
        width: 256
        height: 72

        UnwrapButton { id: runButton }
    }

    TestCase {
        id: testCase

        property var timer: null
        property var button: null
        property var display: null
        property var progressBar: null
        property var activityBar: null
        property int realInterval: 0
        // The running states the timer went through since init: a restart shows as false, true.
        property var timerStates: []

        function restarts() {
            let count = 0
            for (let i = 0; i + 1 < timerStates.length; ++i)
                if (!timerStates[i] && timerStates[i + 1])
                    ++count
            return count
        }
        function report(complete, progress) {
            runButton.updateProgress(complete, progress, "ignored text")
        }
        // Compares the parts of the button's state that `expected` names.
        function compareState(expected, message) {
            const actual = { caption: button.text, shown: display.visible, working: runButton.isWorking,
                             timer: timer.running, bars: [progressBar.value, activityBar.value],
                             busy: activityBar.indeterminate }
            const picked = {}
            for (const key in expected)
                picked[key] = actual[key]
            compare(JSON.stringify(picked), JSON.stringify(expected), message)
        }
        function startJob() {
            renderer.processAccepted = true
            mouseClick(button)
            renderer.clear()
            timerStates = []
        }

        name: "RunButton"
        when: windowShown

        Connections {
            target: testCase.timer
            function onRunningChanged() { testCase.timerStates = testCase.timerStates.concat([testCase.timer.running]) }
        }

        function initTestCase() {
            timer = findChild(runButton, "feedbackTimer")
            button = findChild(runButton, "buttonUnwrapExecute")
            display = findChild(runButton, "progressDisplay")
            progressBar = findChild(runButton, "progressBar")
            activityBar = findChild(runButton, "activityBar")
            realInterval = timer.interval
            timer.interval = 24 * 3600 * 1000
        }

        function init() {
            root.hasUnwrapper = false
            if (runButton.isWorking)
                report(true, 1)
            renderer.clear()
            renderer.processAccepted = true
            viewport.presses = 0
            viewport.wheels = 0
            timerStates = []
        }

        function test_layoutAndCaption_data() {
            return [
                { tag: "packing", hasUnwrapper: false, caption: "PACK" },
                { tag: "unwrapping", hasUnwrapper: true, caption: "UNWRAP" },
            ]
        }

        function test_layoutAndCaption(data) {
            root.hasUnwrapper = data.hasUnwrapper
            compare(button.text, data.caption)
            compare([runButton.x, runButton.y, runButton.width, runButton.height], [16, 0, 224, 72])
            compare([button.x, button.y, button.width, button.height], [0, 0, 224, 48])
            compare([display.x, display.y, display.width, display.height], [0, 56, 224, 8])
            compare([progressBar.y, progressBar.width, progressBar.height], [0, 224, 4])
            compare([activityBar.y, activityBar.width, activityBar.height], [4, 224, 4])
            // The Controls bars with their busy mode, not the module's plain bar.
            compare([progressBar.from, progressBar.to, activityBar.from, activityBar.to], [0, 1, 0, 1])
            verify(activityBar.indeterminate === false)
            compare([realInterval, timer.repeat], [1000, true])
            verify(Qt.colorEqual(button.Material.background, Style.accentColor))
            verify(Qt.colorEqual(button.Material.foreground, Style.buttonTextColor))
            compare(button.font.pointSize, 12)
        }

        function test_startCancelAndComplete() {
            renderer.processAccepted = false
            mouseClick(button)
            compare(renderer.callsNamed("processUV").length, 1)
            compareState({ caption: "PACK", shown: false, working: false, timer: false }, "no scene: nothing starts")

            renderer.processAccepted = true
            mouseClick(button)
            compareState({ caption: "Cancel", shown: true, working: true, timer: true, bars: [0, 0], busy: false })
            report(false, 0.5)
            mouseClick(button)
            mouseClick(button)
            compare(renderer.callsNamed("processUV").length, 2, "a click while working never starts a job")
            compare(renderer.callsNamed("stopProcessingUV").length, 2, "each click while working asks again")
            compareState({ caption: "Cancel", shown: true }, "the cancel waits for the job's report")

            report(true, 1)
            compareState({ caption: "PACK", shown: false, working: false, timer: false, bars: [1, 1], busy: false })
            // The information report after the completion arrives while idle.
            report(false, 1)
            compareState({ caption: "PACK", shown: false, working: false, timer: false, bars: [1, 1], busy: false })

            mouseClick(button)
            compareState({ caption: "Cancel", shown: true, working: true, timer: true, bars: [0, 0], busy: false },
                    "the next start shows both bars at 0, the lower one determinate")
        }

        // The table's steps: a report [complete, progress] or "tick" (the activity timer fires).
        function test_reportSequence_data() {
            const onePixel = 1 / 224
            return [
                { tag: "advancing report", steps: [[false, 0.5]], bars: [0.5, 0.5], busy: false, restarts: 1 },
                { tag: "no advance for a period", steps: [[false, 0.5], "tick"], bars: [0.5, 0.5], busy: true, restarts: 1 },
                { tag: "busy again at every tick", steps: [[false, 0.5], "tick", [false, 0.5], "tick"],
                  bars: [0.5, 0.5], busy: true, restarts: 1 },
                { tag: "repeated value shows it until the tick", steps: [[false, 0.5], "tick", [false, 0.5]],
                  bars: [0.5, 0.5], busy: false, restarts: 1 },
                { tag: "status message resets the bars", steps: [[false, 0.5], "tick", [false, 0]],
                  bars: [0, 0], busy: false, restarts: 1 },
                { tag: "status message does not restart", steps: [[false, 0.5], [false, 0], "tick"],
                  bars: [0, 0], busy: true, restarts: 1 },
                { tag: "exactly one pixel", steps: [[false, onePixel]], bars: [onePixel, onePixel], busy: false, restarts: 0 },
                { tag: "more than one pixel", steps: [[false, onePixel], [false, 2.5 * onePixel]],
                  bars: [2.5 * onePixel, 2.5 * onePixel], busy: false, restarts: 1 },
                { tag: "below 0", steps: [[false, 0.25], [false, -0.5]], bars: [0, 0], busy: false, restarts: 1 },
                { tag: "above 1", steps: [[false, 1.75]], bars: [1, 1], busy: false, restarts: 1 },
                { tag: "failure ends the job", steps: [[false, 0.3], "tick", [true, 1]], bars: [1, 1], busy: false,
                  restarts: 2, idle: true },
            ]
        }

        function test_reportSequence(data) {
            startJob()
            for (const step of data.steps) {
                if (step === "tick")
                    timer.triggered()
                else
                    report(step[0], step[1])
            }
            compare([progressBar.value, activityBar.value], data.bars)
            compare(activityBar.indeterminate, data.busy)
            compare(restarts(), data.restarts)
            const idle = data.idle === true
            compare([runButton.isWorking, display.visible, timer.running, button.text],
                    [!idle, !idle, !idle, idle ? "PACK" : "Cancel"])
        }

        function test_timerMakesTheLowerBarBusy() {
            timer.interval = realInterval
            startJob()
            report(false, 0.4)
            tryCompare(activityBar, "indeterminate", true, 5000)
            compare(progressBar.value, 0.4)
            timer.interval = 24 * 3600 * 1000
        }

        function test_quickPackStarted() {
            runButton.quickPackStarted()
            compareState({ caption: "Cancel", shown: true, working: true, timer: true, bars: [0, 0], busy: false })
            compare(renderer.callsNamed("processUV"), [])
            report(false, 0.5)
            timerStates = []
            runButton.quickPackStarted()
            compareState({ caption: "Cancel", shown: true, working: true, timer: true, bars: [0.5, 0.5], busy: false },
                    "a second start while working changes nothing")
            compare(timerStates, [])
            mouseClick(button)
            compare(renderer.callsNamed("stopProcessingUV").length, 1, "a quick pack is cancelled like a job")
        }

        function test_inputStaysOffTheViewport() {
            mouseClick(button, 50, 20, Qt.RightButton)
            mouseClick(button, 50, 20, Qt.MiddleButton)
            mouseClick(runButton, 50, 60, Qt.LeftButton)
            mouseWheel(button, 50, 20, 0, 120)
            mouseWheel(runButton, 50, 60, 0, -120)
            compare([viewport.presses, viewport.wheels], [0, 0])
            compare(renderer.calls, [], "only a left click on the button acts")
            mouseClick(root, 50, 50)
            compare(viewport.presses, 1, "the stand-in viewport takes clicks beside the panel")
        }
    }
}
