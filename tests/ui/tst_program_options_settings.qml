import QtQuick
import QtTest
import Tarvolo 1.0
import "mocks"

WindowRoot {
    id: root
    width: 1000
    height: 800

    RendererMock { id: renderer }
    FontLoader { id: roboto_medium; source: "qrc:/Tarvolo/assets/fonts/Roboto-Medium.ttf" }
    FontLoader { id: roboto_regular; source: "qrc:/Tarvolo/assets/fonts/Roboto-Regular.ttf" }

    // What reaches the window's own key handling and its shortcuts while the page is open.
    property var windowKeys: []
    property int undoShortcuts: 0
    Keys.onPressed: event => windowKeys.push(event.key)
    Shortcut { sequence: "Ctrl+Z"; onActivated: root.undoShortcuts++ }

    // The dialog's panel, which takes the focus before the rows are rebuilt.
    Rectangle {
        id: optionsArea
        width: 640
        height: 600
        color: "#202020"
        focus: true
        ProgramOptionsSettings { id: page; anchors.fill: parent; anchors.topMargin: 72 }
    }

    readonly property var hotkeyKeys: ["hkOpenFile", "hkSaveFile", "hkQuickSaveFile", "hkToggleDashboard",
        "hkToggleOutliner", "hkToggleSeams", "hkToggleWireframe", "hkRecenterView", "hkUndo", "hkRedo",
        "hkShowChecker", "hkShowStretch", "hkShowDefault", "hkHideSelected", "hkHideUnselected", "hkUnhideAll"]
    readonly property int ctrl: 0x04000000
    readonly property int shift: 0x02000000
    readonly property int alt: 0x08000000
    // The store as the core creates it.
    function freshStore() {
        const defaults = [ctrl | Qt.Key_O, ctrl | Qt.Key_S, ctrl | shift | Qt.Key_S, Qt.Key_D, Qt.Key_O, Qt.Key_S,
                          Qt.Key_W, Qt.Key_F, ctrl | Qt.Key_Z, ctrl | Qt.Key_Y, Qt.Key_C, Qt.Key_V, Qt.Key_B,
                          Qt.Key_H, shift | Qt.Key_H, alt | Qt.Key_H]
        const store = { theme: 0, unwrapMenuDocked: 0, navigationPreset: 0, updateCheck: 1, firstRun: 1,
                        quickSaveFormat: 0, navigationNames: ["Orbit", "Turntable", "Trackpad"],
                        quickExportNames: ["Auto-select", "OBJ", "FBX", "glTF"] }
        hotkeyKeys.forEach((key, i) => store[key] = defaults[i])
        return store
    }

    TestCase {
        id: testCase
        name: "ProgramOptionsSettings"
        when: windowShown

        function control(name) { return findChild(page, name) }
        function rows() { return control("hotkeyArea").hotkeyElements }
        function rowButton(i) { return findChild(rows()[i], "toggleButton") }
        function writes() { return renderer.callsNamed("setOption").map(c => c.args) }

        function init() {
            renderer.storedOptions = freshStore()
            page.init()
            renderer.clear()
            root.windowKeys = []
            root.undoShortcuts = 0
        }
        function cleanup() {
            for (const name of ["navOptions", "formatOptions"]) {
                control(name).popup.close()
                tryCompare(control(name).popup, "visible", false)
            }
            optionsArea.forceActiveFocus()
        }

        // Every opening fills the controls from the store, clamping indexes the lists don't hold, and
        // writes nothing.
        function test_init_data() {
            return [
                { tag: "fresh store", change: {}, dark: true, light: false, nav: 0, format: 0, update: true },
                { tag: "light, last entries, no update check",
                  change: { theme: 1, navigationPreset: 2, quickSaveFormat: 3, updateCheck: 0 },
                  dark: false, light: true, nav: 2, format: 3, update: false },
                { tag: "indexes above the lists", change: { navigationPreset: 9, quickSaveFormat: 40 },
                  dark: true, light: false, nav: 2, format: 3, update: true },
                { tag: "negative indexes", change: { navigationPreset: -3, quickSaveFormat: -1 },
                  dark: true, light: false, nav: 0, format: 0, update: true },
            ]
        }
        function test_init(data) {
            const store = freshStore()
            Object.assign(store, data.change)
            renderer.storedOptions = store
            control("navOptions").currentIndex = 1
            page.init()
            page.init() // a second opening rebuilds the rows, never a second set
            compare(control("radioThemeDark").checked, data.dark)
            compare(control("radioThemeLight").checked, data.light)
            compare(control("navOptions").count, 3)
            compare(control("navOptions").currentIndex, data.nav)
            compare(control("navOptions").displayText, store.navigationNames[data.nav])
            compare(control("formatOptions").currentIndex, data.format)
            compare(control("formatOptions").textAt(0), "Auto-select")
            compare(control("updateCheck").checked, data.update)
            compare(rows().length, 16)
            compare(rows().map(row => row.target), hotkeyKeys)
            compare(rows()[0].name, "Import File")
            compare(rowButton(0).text, "CTRL + O")
            compare(rowButton(15).text, "ALT + H")
            compare(rows()[15].y, 15 * 38)
            compare(findChild(page, "hotkeyScrollArea").contentHeight, 16 * 38)
            compare(writes(), [])
            page.deinit()
            compare(rows().length, 0)
            compare(findChild(page, "hotkeyScrollArea").contentHeight, 0)
        }

        // Each user action writes its option, also when it repeats what is shown.
        function test_controlsWrite() {
            mouseClick(control("radioThemeLight"))
            mouseClick(control("radioThemeDark"))
            mouseClick(control("radioThemeDark"))
            const nav = control("navOptions")
            nav.activated(2)
            nav.activated(2)
            control("formatOptions").activated(0)
            mouseClick(control("updateCheck"))
            mouseClick(control("updateCheck"))
            compare(writes(), [["theme", 1], ["theme", 0], ["theme", 0], ["navigationPreset", 2],
                               ["navigationPreset", 2], ["quickSaveFormat", 0], ["updateCheck", 0],
                               ["updateCheck", 1]])
        }

        function test_comboBoxChosenByPointer() {
            const nav = control("formatOptions")
            mouseClick(nav)
            tryCompare(nav.popup, "opened", true)
            const popupList = nav.popup.contentItem
            popupList.forceLayout()
            mouseClick(popupList.itemAtIndex(2))
            compare(writes(), [["quickSaveFormat", 2]])
            compare(nav.currentIndex, 2)
        }

        // Key sequences during a capture: [press|release, key, modifiers], with the stored codes, the
        // button's state and label after them.
        function test_capture_data() {
            const K = Qt.Key_K
            return [
                { tag: "key released first", keys: [["p", Qt.Key_Control, Qt.ControlModifier], ["p", K, Qt.ControlModifier],
                      ["r", K, Qt.ControlModifier], ["r", Qt.Key_Control, 0]],
                  stored: [ctrl | K], checked: false, label: "CTRL + K" },
                { tag: "modifier released first", keys: [["p", Qt.Key_Control, Qt.ControlModifier], ["p", K, Qt.ControlModifier],
                      ["r", Qt.Key_Control, Qt.ControlModifier], ["r", K, 0]],
                  stored: [K], checked: false, label: "K" },
                { tag: "own combination refused", keys: [["p", Qt.Key_O, Qt.ControlModifier], ["r", Qt.Key_O, Qt.ControlModifier]],
                  stored: [], checked: true, label: "CTRL + O" },
                { tag: "another row's combination refused", keys: [["p", Qt.Key_W, 0], ["r", Qt.Key_W, 0]],
                  stored: [], checked: true, label: "CTRL + O" },
                { tag: "refused, then accepted", keys: [["p", Qt.Key_Shift, Qt.ShiftModifier], ["r", Qt.Key_Shift, 0],
                      ["p", Qt.Key_I, Qt.ControlModifier], ["r", Qt.Key_I, Qt.ControlModifier]],
                  stored: [ctrl | Qt.Key_I], checked: false, label: "CTRL + I" },
                { tag: "fixed binding accepted", keys: [["p", Qt.Key_Space, 0], ["r", Qt.Key_Space, 0]],
                  stored: [Qt.Key_Space], checked: false, label: "Space" },
                { tag: "keypad digit", keys: [["p", Qt.Key_5, Qt.KeypadModifier], ["r", Qt.Key_5, Qt.KeypadModifier]],
                  stored: [0x20000000 | Qt.Key_5], checked: false, label: "KP + 5" },
            ]
        }
        function test_capture(data) {
            const button = rowButton(0)
            mouseClick(button)
            verify(button.checked)
            verify(button.activeFocus)
            for (const [kind, key, modifiers] of data.keys) {
                if (kind === "p")
                    keyPress(key, modifiers)
                else
                    keyRelease(key, modifiers)
            }
            compare(writes(), data.stored.map(code => ["hkOpenFile", code]))
            compare(button.checked, data.checked)
            compare(button.text, data.label)
            if (data.stored.length)
                compare(rows()[0].currentHotkey, data.stored[0])
            // No press of the capture reached the window, nor ran a shortcut.
            compare(root.windowKeys, [])
        }

        // While capturing, neither the window's key handling nor a shortcut sees the presses; once the
        // capture ends they do again.
        function test_captureTakesEveryPress() {
            const button = rowButton(3)
            mouseClick(button)
            keyPress(Qt.Key_Z, Qt.ControlModifier)
            keyPress(Qt.Key_Escape)
            keyPress(Qt.Key_Space)
            compare(root.undoShortcuts, 0)
            compare(root.windowKeys, [])
            verify(button.checked, "Space does not click the capturing button")
            keyRelease(Qt.Key_J)
            verify(!button.checked)
            optionsArea.forceActiveFocus()
            keyClick(Qt.Key_Z, Qt.ControlModifier)
            compare(root.undoShortcuts, 1)
            keyClick(Qt.Key_Escape)
            compare(root.windowKeys, [Qt.Key_Control, Qt.Key_Escape])
        }

        // A capture ends without storing when the button is clicked again, loses the focus or is hidden.
        function test_captureCancelled_data() {
            return [
                { tag: "clicked again", cancel: button => mouseClick(button) },
                { tag: "focus to another row", cancel: () => mouseClick(rowButton(5)) },
                { tag: "focus to the panel", cancel: () => optionsArea.forceActiveFocus() },
                { tag: "page hidden", cancel: () => { page.visible = false; page.visible = true } },
            ]
        }
        function test_captureCancelled(data) {
            const button = rowButton(1)
            mouseClick(button)
            verify(button.checked)
            data.cancel(button)
            verify(!button.checked)
            keyPress(Qt.Key_J)
            keyRelease(Qt.Key_J)
            compare(writes().filter(w => w[0] === "hkSaveFile"), [])
            compare(button.text, "CTRL + S")
        }
    }
}
