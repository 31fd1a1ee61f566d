import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvolo 1.0

// One hotkey row: the action's label and a button with its key combination. A click starts a capture: the
// next acceptable combination released becomes the action's hotkey, stored at once. While capturing, the
// button takes every key press (shortcut overrides included), so nothing the keys are bound to runs.
Rectangle {
    id: hotkeyRow
    property string name: ""
    property string target: ""
    property int currentHotkey: 0

    // Qt's keyboard-modifier flags (Shift, Control, Alt, Meta, Keypad, Group switch).
    readonly property int modifierMask: 0x7e000000

    function hotkeyToLabel(hotkey) {
        return renderer.keyToString(hotkey)
    }

    color: "transparent"
    width: parent ? parent.width : 380
    height: 35

    // Leaving the page (the other tab, or the dialog closed) ends a capture without storing anything.
    onVisibleChanged: if (!visible) toggleButton.checked = false

    Text {
        width: hotkeyRow.width * 0.55
        anchors.verticalCenter: parent.verticalCenter
        text: hotkeyRow.name
        font.family: roboto_regular.name
        font.pixelSize: 12
        color: Style.textSubtitle
    }

    Button {
        id: toggleButton
        objectName: "toggleButton"
        x: hotkeyRow.width * 0.55
        width: hotkeyRow.width * 0.45 - 8
        height: hotkeyRow.height
        text: hotkeyRow.hotkeyToLabel(hotkeyRow.currentHotkey)
        checkable: true
        flat: true
        Material.accent: Material.Pink

        onClicked: {
            if (checked)
                forceActiveFocus()
        }
        onActiveFocusChanged: if (!activeFocus) checked = false

        Keys.onShortcutOverride: event => { if (toggleButton.checked) event.accepted = true }
        Keys.onPressed: event => { if (toggleButton.checked) event.accepted = true }
        Keys.onReleased: event => {
            if (!toggleButton.checked)
                return
            event.accepted = true
            const code = (event.key & 0x1ffffff) | (event.modifiers & hotkeyRow.modifierMask)
            if (!renderer.isHotkeyAcceptable(code))
                return
            renderer.setOption(hotkeyRow.target, code)
            hotkeyRow.currentHotkey = code
            toggleButton.checked = false
        }
    }
}
