import QtQuick
import QtTest
import Tarvolo 1.0
import "mocks"
import "ItemSearch.js" as ItemSearch

// The main window's content over the core's stand-ins: the signal hub and the settings bridge here, the
// recording viewport item inside the window (the test program registers it as the viewport type).
Item {
    id: testRoot

    property var scenesModel: []
    // The edition flags that the viewport stand-in of a new window reports.
    property var newWindowGuiModeFlags: [false]

    width: 1000
    height: 800

    SignalingMock { id: signaling }
    StoringSettingsGuiMock { id: settingsGui }

    Component {
        id: workbenchComponent

        Workbench {
            width: testRoot.width
            height: testRoot.height
        }
    }

    // What getSelectionSettings reports, every unique flag set.
    function selectionSettings() {
        const settings = {
            objectName: "All", unwrapMode: 1, width: 1024, height: 1024, stretch: 0.15, hardAngle: 90,
            keepSeams: false, cutConcave: false, angleConcave: 45, cutConvex: false, angleConvex: 45, cutHoles: true,
            padding: 2, packMode: 0, combine: true, rotation: 1, preRotate: true, fullRotation: false,
            rescale: true, density: 0, useDensity: false, tilesX: 1, tilesY: 1, sourceMapChannel: 0, targetMapChannel: 0
        }
        for (const key of Object.keys(settings))
            settings["unique" + key[0].toUpperCase() + key.slice(1)] = true
        return JSON.stringify(settings)
    }

    TestCase {
        id: testCase

        property var window: null
        property var renderer: null

        function create() {
            window = createTemporaryObject(workbenchComponent, testRoot)
            renderer = findChild(window, "renderer")
            return window
        }
        function panelWith(functionName) { return ItemSearch.findItem(window, item => item[functionName] !== undefined && item !== window) }
        function messagePanel() { return panelWith("addMessage") }
        function packPanel() { return panelWith("quickPackStarted") }
        function runButton() { return findChild(window, "unwrapButton") }
        function messages() { return messagePanel().messages.map(element => [element.severity, element.message]) }
        function logs() { return renderer.callsNamed("log").map(call => call.args[0]) }

        name: "Workbench"
        when: windowShown

        function init() {
            settingsGui.selectionSettings = selectionSettings()
            create()
        }

        function test_startUpOrder_data() {
            return [
                { tag: "packing edition", flags: [false], caption: "PACK" },
                { tag: "unwrapping edition", flags: [true], caption: "UNWRAP" },
            ]
        }

        // The window starts while it is created: its viewport stand-in answers with the flags set here.
        function test_startUpOrder(data) {
            testRoot.newWindowGuiModeFlags = data.flags
            create()
            testRoot.newWindowGuiModeFlags = [false]
            const startUp = ["getGuiModeFlags", "setStyleColors", "setRenderAreaMargin", "requestLooksModel", "isFirstRun"]
            const calls = renderer.calls.filter(call => startUp.includes(call.name))
            compare(calls.map(call => call.name), startUp)
            compare(calls[1].args.length, 12)
            verify(Qt.colorEqual(calls[1].args[0], Style.viewportBgCenter))
            verify(Qt.colorEqual(calls[1].args[11], Style.viewportMaxStretch))
            compare(calls[2].args, [0, panelWith("updateChannelNames").width, 0, 0])
            compare(window.hasUnwrapper, data.flags[0])
            compare(findChild(runButton(), "buttonUnwrapExecute").text, data.caption)
        }

        // Every report reaches the run button first; errors and warnings become messages.
        function test_progressRouting_data() {
            return [
                { tag: "0 success", type: 0, text: "Coverage 71%", message: [1, "Coverage 71%"], complete: true, logged: false },
                { tag: "0 success without text", type: 0, text: "", message: [1, ""], complete: true, logged: false },
                { tag: "1 failure with text", type: 1, text: "Packing canceled", message: [0, "Error: Packing canceled"],
                  complete: true, logged: false },
                { tag: "1 failure without text", type: 1, text: "", message: null, complete: true, logged: false },
                { tag: "2 progress", type: 2, text: "", message: null, complete: false, logged: true },
                { tag: "3 error", type: 3, text: "Object a has no UVs", message: [0, "Object a has no UVs"],
                  complete: false, logged: true },
                { tag: "4 warning", type: 4, text: "Overlaps", message: [3, "Overlaps"], complete: false, logged: true },
                { tag: "5 information", type: 5, text: "Packing", message: null, complete: false, logged: true },
                { tag: "6 unknown", type: 6, text: "later", message: null, complete: false, logged: true },
            ]
        }

        function test_progressRouting(data) {
            window.routeProgress(2, 0.5, "")
            packPanel().quickPackStarted()
            const before = messages().length
            renderer.clear()
            signaling.progressUpdate(data.type, 0.25, data.text)
            compare(runButton().isWorking, !data.complete)
            compare(findChild(runButton(), "progressBar").value, 0.25)
            const added = messages().slice(before)
            compare(added, data.message ? [data.message] : [])
            compare(logs().filter(text => text.startsWith("Progress (")),
                    data.logged ? [`Progress (${data.type}): 0.25 ${data.text}`] : [])
        }

        function test_successfulLoadShowsTheScene() {
            const overlay = panelWith("running")
            overlay.running = true
            signaling.fileLoadCompleted(true, "/tmp/a.obj", "1b4e28ba-2fa1-11d2-883f-0016d3cca427")
            const id = "1b4e28ba-2fa1-11d2-883f-0016d3cca427"
            compare(renderer.calls.filter(call => ["switchScene", "update", "makeScreenshot"].includes(call.name))
                                  .map(call => [call.name].concat(call.args)),
                    [["switchScene", id], ["update"], ["makeScreenshot", id]])
            verify(logs().includes(`fileLoadCompleted: true /tmp/a.obj ${id}`))
            const backdropImage = ItemSearch.findItem(window, item => String(item.source).includes("dragdrop_"))
            verify(!backdropImage.parent.visible, "the start backdrop is gone")
            compare([packPanel().visible, packPanel().x, packPanel().y], [true, 1000 - 496, 64])
            verify(!overlay.running)
        }

        function test_failedLoadOnlyLogsAndLiftsTheOverlay() {
            const overlay = panelWith("running")
            overlay.running = true
            renderer.clear()
            signaling.fileLoadCompleted(false, "/tmp/broken.obj", "00000000-0000-0000-0000-000000000000")
            compare(renderer.calls.map(call => call.name), ["log"])
            verify(!overlay.running && !packPanel().visible)
        }

        function test_resizeKeepsThePackPanelInside() {
            signaling.fileLoadCompleted(true, "/tmp/a.obj", "1b4e28ba-2fa1-11d2-883f-0016d3cca427")
            window.width = 600
            compare(packPanel().x, 600 - 256)
        }

        // The export dialog opens on the scene's own file, whatever characters its name holds.
        function test_exportDialogPreselectsTheSceneFile_data() {
            return [
                { tag: "plain", path: "/tmp/model.obj" },
                { tag: "URL characters", path: "/tmp/a #1?b%20.fbx" },
                { tag: "non-ASCII", path: "/home/jürgen/Würfel.glb" },
            ]
        }

        function test_exportDialogPreselectsTheSceneFile(data) {
            const dialog = findChild(window, "fileSaveDialog")
            renderer.sceneActive = false
            signaling.showFileSaveDialog()
            verify(!dialog.visible, "no scene, no dialog")
            renderer.sceneActive = true
            renderer.currentScenePath = data.path
            renderer.currentSceneFilter = 1
            signaling.showFileSaveDialog()
            verify(dialog.visible)
            // The URL names the file itself: nothing of the name became a query or a fragment.
            const asPath = url => decodeURIComponent(String(url).replace(/^file:\/\//, ""))
            verify(String(dialog.selectedFile).startsWith("file:///"))
            compare(asPath(dialog.selectedFile), data.path)
            compare(dialog.selectedNameFilter.index, 1)
            dialog.accept()
            tryVerify(() => !dialog.visible)
            const saves = renderer.callsNamed("saveSceneAs")
            compare(saves.length, 1)
            compare([asPath(saves[0].args[0]), saves[0].args[1]], [data.path, 1])
        }

        function test_keys() {
            window.forceActiveFocus()
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Space, Qt.ShiftModifier)
            keyPress(Qt.Key_S, Qt.ControlModifier)
            compare(window.currentModifiers, Qt.ControlModifier)
            keyRelease(Qt.Key_S, Qt.NoModifier)
            compare(window.currentModifiers, 0)
            // Space alone is the shortcut's; modifier keys on their own are dispatched too.
            compare(renderer.callsNamed("keyAction").map(call => call.args),
                    [[Qt.Key_Space, 0], [Qt.Key_Shift, Qt.ShiftModifier], [Qt.Key_Space, Qt.ShiftModifier],
                     [Qt.Key_Control, Qt.ControlModifier], [Qt.Key_S, Qt.ControlModifier]])
        }
    }
}
