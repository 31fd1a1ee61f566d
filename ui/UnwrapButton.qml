import QtQuick
import QtQuick.Controls
import QtQuick.Controls as Controls
import QtQuick.Controls.Material
import Tarvolo 1.0

// The pack panel's run button: starts packing the selection, turns into "Cancel" while the job runs, with a
// progress bar and an activity bar below. It leaves the working state only on a completion report, so a
// cancel shows until the job has really stopped.
Rectangle {
    id: root

    property bool isWorking: false
    property string readyText: hasUnwrapper ? qsTr("UNWRAP") : qsTr("PACK")
    property string workingText: qsTr("Cancel")

    // A quick pack started from a UV channel tile runs like a job started here.
    function quickPackStarted() {
        if (isWorking)
            return
        startWorking()
    }

    function startWorking() {
        isWorking = true
        displayProgress()
    }

    function displayProgress() {
        progressBar.value = 0
        activityBar.value = 0
        progressDisplay.visible = true
        feedbackTimer.start()
    }

    function hideProgress() {
        feedbackTimer.stop()
        progressDisplay.visible = false
    }

    // Every report shows its value; only a report that moves the bar by more than a pixel counts as a sign
    // of life, so the activity bar turns busy when the job has not advanced for a while.
    function updateProgress(complete, progress, message) {
        const value = Math.min(Math.max(0, progress), 1)
        if (value - progressBar.value > 1 / progressDisplay.width)
            feedbackTimer.restart()
        progressBar.value = value
        activityBar.value = value
        activityBar.indeterminate = false
        if (complete) {
            hideProgress()
            isWorking = false
        }
    }

    width: parent ? parent.width - 32 : 0
    height: 72
    x: 16
    color: "#00000000"

    // Keeps the other buttons, clicks beside the button and wheel turns off the viewport beneath the panel.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton | Qt.MiddleButton
        onWheel: wheel => {}
    }

    Button {
        id: buttonUnwrapExecute

        objectName: "buttonUnwrapExecute"
        width: root.width
        height: 48
        text: root.isWorking ? root.workingText : root.readyText
        font.pointSize: 12
        font.letterSpacing: 0.25
        topInset: 0
        bottomInset: 0
        spacing: 6
        padding: 12
        Material.theme: Style.materialBase
        Material.elevation: 16
        Material.background: Style.accentColor
        Material.foreground: Style.buttonTextColor
        onClicked: {
            // A stop request changes nothing here: the job's completion report ends the working state.
            if (root.isWorking)
                renderer.stopProcessingUV()
            else if (renderer.processUV())
                root.startWorking()
        }
    }

    Rectangle {
        id: progressDisplay

        objectName: "progressDisplay"
        visible: false
        color: "#00000000"
        width: root.width
        height: 8
        y: 56

        Controls.ProgressBar {
            id: progressBar

            objectName: "progressBar"
            width: progressDisplay.width
            height: 4
            y: 0
            value: 0
        }

        Controls.ProgressBar {
            id: activityBar

            objectName: "activityBar"
            width: progressDisplay.width
            height: 4
            y: 4
            value: 0
        }

        Timer {
            id: feedbackTimer

            objectName: "feedbackTimer"
            interval: 1000
            repeat: true
            onTriggered: activityBar.indeterminate = true
        }
    }
}
