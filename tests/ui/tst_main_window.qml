import QtQuick
import QtTest
import Tarvolo 1.0
import "mocks"
import "ItemSearch.js" as ItemSearch

// The main window over the core's stand-ins: the signal hub and the settings bridge here, the recording
// viewport item inside the window (the test program registers it as the viewport type).
Item {
    id: testRoot

    property var scenesModel: []
    // The edition flags and the first-run answer that the viewport stand-in of a new window reports.
    property var newWindowGuiModeFlags: [false]
    property bool newWindowFirstRun: false

    width: 1000
    height: 800

    SignalingMock { id: signaling }
    StoringSettingsGuiMock { id: settingsGui }

    Component {
        id: workbenchComponent

        Viewer {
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
        function named(name) { return findChild(window, name) }
        // The panels that open over the window, by the name the window gives them.
        readonly property var openable: ["dashboard", "fileLoadDialog", "fileSaveDialog", "matcaps_menu", "objectOutliner",
                                         "programOptions"]
        // The file dialogs tell that they are open, the panels that they show.
        function openPanels() { return openable.filter(name => named(name).opened ?? named(name).visible) }
        // Accepts the window's own open file dialog with the name its field shows, as its accept button does.
        function acceptFileDialog(dialog) {
            const accept = findChild(dialog, "fileDialogAcceptButton")
            verify(accept, "the dialog has an accept button")
            accept.clicked()
        }
        function childList() { return Array.prototype.slice.call(window.children) }
        function quitDialogs() { return childList().filter(child => child.returnControl !== undefined) }
        function backdrop() { return ItemSearch.findItem(window, item => String(item.source).includes("dragdrop_")).parent }

        name: "MainWindow"
        when: windowShown

        function init() {
            settingsGui.selectionSettings = selectionSettings()
            create()
        }
        function cleanup() {
            for (const name of ["fileLoadDialog", "fileSaveDialog"])
                named(name).close()
            Style.setTheme(0)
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
            const overlay = findChild(window, "loaderOverlay")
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
            const overlay = findChild(window, "loaderOverlay")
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
            verify(!dialog.opened, "no scene, no dialog")
            renderer.sceneActive = true
            renderer.currentScenePath = data.path
            renderer.currentSceneFilter = 1
            signaling.showFileSaveDialog()
            tryVerify(() => dialog.opened)
            // The URL names the file itself: nothing of the name became a query or a fragment.
            const asPath = url => decodeURIComponent(String(url).replace(/^file:\/\//, ""))
            verify(String(dialog.selectedFile).startsWith("file:///"))
            compare(asPath(dialog.selectedFile), data.path)
            compare(dialog.selectedNameFilter.index, 1)
            compare(findChild(dialog, "fileDialogNameField").text, data.path.substring(data.path.lastIndexOf("/") + 1))
            acceptFileDialog(dialog)
            tryVerify(() => !dialog.opened)
            const saves = renderer.callsNamed("saveSceneAs")
            compare(saves.length, 1)
            compare([asPath(saves[0].args[0]), saves[0].args[1]], [data.path, 1])
        }

        // An export that replaces files asks first: "Cancel" writes nothing, "Replace" exports. A desktop
        // dialog has asked about the file it gave back, so only other files make the window ask.
        function test_exportAsksBeforeReplacing_data() {
            return [
                { tag: "window's own dialog", inWindow: true, existing: ["/tmp/model.obj"], asks: true },
                { tag: "desktop dialog, the chosen file", inWindow: false, existing: ["/tmp/model.obj"], asks: false },
                { tag: "desktop dialog, a file beside it", inWindow: false, existing: ["/tmp/model.obj", "/tmp/model.mtl"],
                  asks: true },
                { tag: "nothing exists", inWindow: true, existing: [], asks: false },
            ]
        }

        function test_exportAsksBeforeReplacing(data) {
            const question = findChild(window, "replaceFileDialog")
            renderer.sceneActive = true
            renderer.existingFiles = data.existing
            for (const answer of data.asks ? ["reject", "accept"] : ["none"]) {
                renderer.clear()
                window.exportToChosenFile("file:///tmp/model.obj", 0, data.inWindow)
                compare(question.opened || question.visible, data.asks)
                if (data.asks) {
                    compare(question.existingFiles, data.existing)
                    compare(renderer.callsNamed("saveSceneAs").length, 0, "nothing written before the answer")
                    question[answer]()
                    tryVerify(() => !question.visible)
                }
                compare(renderer.callsNamed("saveSceneAs").length, answer === "reject" ? 0 : 1, answer)
            }
            renderer.existingFiles = []
        }

        // Signals that only pass something on, each with what it must change.
        function test_handlersPassOn_data() {
            return [
                { tag: "user notification", emit: () => signaling.userNotification(3, "Careful"),
                  check: () => compare(messages().slice(-1), [[3, "Careful"]]) },
                { tag: "backdrop hidden", emit: () => signaling.requestShowBackdrop(false),
                  check: () => verify(!backdrop().visible) },
                { tag: "backdrop shown", emit: () => { signaling.requestShowBackdrop(false); signaling.requestShowBackdrop(true) },
                  check: () => verify(backdrop().visible) },
                { tag: "outliner toggled", emit: () => signaling.toggleOutliner(),
                  check: () => verify(panelWith("toggleVisibility").visible) },
                { tag: "scene switched", emit: () => signaling.switchSceneCompleted("1b4e28ba-2fa1-11d2-883f-0016d3cca427"),
                  check: () => compare(renderer.calls.map(call => call.name).filter(name => name !== "log"),
                                       ["areUVIconsReady", "getUVNames", "getSceneUnitString", "getSceneUnitType"]) },
                { tag: "selection changed", emit: () => signaling.objectSelectionChanged(),
                  check: () => compare(renderer.calls.map(call => call.name), ["getUVNames"]) },
                // The names of a scene that is gone leave with it: the core has none and nothing to edit.
                { tag: "last scene unloaded",
                  emit: () => {
                      signaling.switchSceneCompleted("1b4e28ba-2fa1-11d2-883f-0016d3cca427")
                      renderer.uvNames = JSON.stringify({ c0: "", c1: "", c2: "", c3: "", c4: "", c5: "", c6: "",
                                                          c7: "", editable: false })
                      signaling.allScenesUnloaded()
                  },
                  check: () => compare(panelWith("updateChannelNames").uvChannelItems.map(tile => [tile.name, tile.nameEditable]),
                                       Array(8).fill(["", false])) },
            ]
        }

        function test_handlersPassOn(data) {
            renderer.clear()
            settingsGui.clear()
            data.emit()
            data.check()
        }

        function test_switchThemeResendsTheColours_data() {
            return [
                { tag: "light", index: 1, theme: 1 },
                { tag: "index beyond the themes", index: 2, theme: 0 },
            ]
        }

        function test_switchThemeResendsTheColours(data) {
            renderer.clear()
            signaling.switchTheme(data.index)
            compare(Style.currentTheme, data.theme)
            compare(renderer.calls.map(call => call.name), ["log", "setStyleColors", "createUVIcons"])
            compare(logs(), [`Switching current theme to: ${data.index}`])
            verify(Qt.colorEqual(renderer.calls[1].args[0], Style.viewportBgCenter))
            Style.setTheme(0)
        }

        function test_importDialogLoadsTheChosenFile() {
            const dialog = findChild(window, "fileLoadDialog")
            signaling.showFileOpenDialog()
            tryVerify(() => dialog.opened)
            // What the dialog reports as chosen when it is accepted goes to the core.
            findChild(dialog, "fileDialogNameField").text = "/tmp/chosen #1.obj"
            acceptFileDialog(dialog)
            tryVerify(() => !dialog.opened)
            verify(findChild(window, "loaderOverlay").running, "the busy overlay runs until the load completes")
            compare(renderer.callsNamed("fileDropped").map(call => String(call.args[0])), [String(dialog.selectedFile)])
            compare(decodeURIComponent(String(dialog.selectedFile).replace(/^file:\/\//, "")), "/tmp/chosen #1.obj")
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

        // Later children lie above earlier ones: none sets a z value, so the declaration order is the
        // stacking order.
        function test_childrenStackInDeclarationOrder() {
            const order = ["renderer", "dropzone", "initLogo", "uvChannelList", "objectOutliner", "unwrapMenu",
                           "message_panel", "sidebar", "viewmodeInterface", "unitScaleInterface", "dashboard",
                           "matcaps_menu", "programOptions", "loaderOverlay"]
            const children = childList().filter(child => order.includes(child.objectName))
            compare(children.map(child => child.objectName), order)
            compare(children.filter(child => child.z !== 0).map(child => child.objectName), [])
        }

        // The first-run slides lie above every declared child, the busy overlay included.
        function test_onboardingOnFirstRunOnly_data() {
            return [{ tag: "first run", firstRun: true }, { tag: "later run", firstRun: false }]
        }

        function test_onboardingOnFirstRunOnly(data) {
            testRoot.newWindowFirstRun = data.firstRun
            create()
            testRoot.newWindowFirstRun = false
            const last = childList().pop()
            compare(last.objectName !== "loaderOverlay", data.firstRun)
            if (data.firstRun) {
                compare(last.width, window.width)
                named("loaderOverlay").running = true
                compare(window.childAt(10, 10), last)
            }
        }

        // The sidebar comes in from outside the window and its entries open exactly one thing each.
        function test_sidebarDispatch_data() {
            return [
                { tag: "0 Stash without a scene", index: 0, scene: false, opens: [] },
                { tag: "0 Stash", index: 0, scene: true, opens: ["dashboard"] },
                { tag: "1 Import", index: 1, scene: false, opens: ["fileLoadDialog"] },
                { tag: "2 Export without a scene", index: 2, scene: false, opens: [] },
                { tag: "2 Export", index: 2, scene: true, opens: ["fileSaveDialog"] },
                { tag: "3 Looks", index: 3, scene: false, opens: ["matcaps_menu"] },
                { tag: "4 Manager", index: 4, scene: false, opens: ["objectOutliner"] },
                { tag: "5 Preferences", index: 5, scene: false, opens: ["programOptions"] },
                { tag: "6 unknown", index: 6, scene: true, opens: [], warned: true },
                { tag: "-1 unknown", index: -1, scene: true, opens: [], warned: true },
            ]
        }

        function test_sidebarDispatch(data) {
            const sidebar = named("sidebar")
            compare(sidebar.x, -64)
            tryCompare(sidebar, "x", 8)
            renderer.sceneActive = data.scene
            renderer.currentScenePath = "/tmp/a.obj"
            renderer.clear()
            sidebar.optionSelected(data.index)
            tryVerify(() => openPanels().join() === data.opens.join(), 1000, openPanels().join())
            compare(logs().filter(text => text === "WARN: option not implemented").length, data.warned ? 1 : 0)
        }

        // A real click on the bar's "Manager" entry reaches the window's dispatch only while no later child
        // covers the bar.
        function test_sidebarClickUnlessCovered_data() {
            return [
                { tag: "uncovered", cover: "", opens: true },
                { tag: "under the preferences", cover: "programOptions", opens: false },
                { tag: "under the busy overlay", cover: "loaderOverlay", opens: false },
            ]
        }

        function test_sidebarClickUnlessCovered(data) {
            const sidebar = named("sidebar")
            tryCompare(sidebar, "x", 8)
            if (data.cover === "programOptions")
                named("programOptions").display()
            else if (data.cover === "loaderOverlay")
                named("loaderOverlay").running = true
            const entry = ItemSearch.findItem(sidebar, item => item.optionID === sidebar.optLister)
            mouseClick(entry)
            compare(named("objectOutliner").visible, data.opens)
        }

        // The core's notifications that the view toggle, the unit control, the Stash and the looks menu follow.
        function test_panelsFollowTheCore() {
            const toggle = named("viewmodeInterface")
            const units = named("unitScaleInterface")
            signaling.viewModeChanged(false)
            verify(!toggle.isGeoMode)
            signaling.viewModeChanged(true)
            verify(toggle.isGeoMode)

            verify(!units.visible)
            renderer.sceneActive = true
            signaling.fileLoadCompleted(true, "/tmp/a.obj", "1b4e28ba-2fa1-11d2-883f-0016d3cca427")
            // The stand-in's switchScene only records, so the core's scene switch is played here.
            signaling.switchSceneCompleted("1b4e28ba-2fa1-11d2-883f-0016d3cca427")
            verify(units.visible)
            verify(ItemSearch.findItem(units, item => item.text === "1 m/unit"), "the scene's unit is shown")
            verify(packPanel().visible)
            signaling.allScenesUnloaded()
            verify(!units.visible)
            verify(!packPanel().visible)

            signaling.toggleDashboard()
            tryVerify(() => named("dashboard").visible)
            signaling.toggleDashboard()
            tryVerify(() => !named("dashboard").visible)

            renderer.clear()
            signaling.updateMatcapsMenu()
            compare(renderer.callsNamed("requestActiveLooks").length, 1)
        }

        // Escape opens one quit dialog, which then takes every key (Space included) until Escape closes it
        // and gives the keys back to the window.
        function test_escapeOpensOneQuitDialog() {
            window.forceActiveFocus()
            keyClick(Qt.Key_Escape)
            compare(quitDialogs().length, 1)
            compare(childList().pop(), quitDialogs()[0])
            renderer.clear()
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_O)
            compare(renderer.callsNamed("keyAction").length, 0)
            keyClick(Qt.Key_Escape)
            tryVerify(() => quitDialogs().length === 0)
            verify(window.activeFocus)
            keyClick(Qt.Key_O)
            compare(renderer.callsNamed("keyAction").map(call => call.args), [[Qt.Key_O, 0]])
        }
    }
}
