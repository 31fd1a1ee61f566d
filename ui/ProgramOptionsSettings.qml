import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvolo 1.0

// The preferences page: theme, navigation style, quick-export format, update check and the hotkeys. It
// shows the store's values on init() and writes every user change through renderer.setOption at once;
// filling the controls writes nothing.
Rectangle {
    id: optionsTab
    color: "#00000000"

    // The editable hotkeys: label and option key, in the order shown.
    readonly property var hotkeys: [
        [qsTr("Import File"), "hkOpenFile"], [qsTr("Export File"), "hkSaveFile"],
        [qsTr("Quick Export"), "hkQuickSaveFile"], [qsTr("Toggle Dashboard"), "hkToggleDashboard"],
        [qsTr("Toggle Outliner"), "hkToggleOutliner"], [qsTr("Toggle Seams"), "hkToggleSeams"],
        [qsTr("Toggle Wireframe"), "hkToggleWireframe"], [qsTr("Focus"), "hkRecenterView"],
        [qsTr("Undo"), "hkUndo"], [qsTr("Redo"), "hkRedo"],
        [qsTr("Show Checker Map"), "hkShowChecker"], [qsTr("Show Stretch Map"), "hkShowStretch"],
        [qsTr("Show Default Material"), "hkShowDefault"], [qsTr("Hide Selected"), "hkHideSelected"],
        [qsTr("Hide Unselected"), "hkHideUnselected"], [qsTr("Unhide All"), "hkUnhideAll"],
    ]

    function fillNames(model, names) {
        model.clear()
        for (const name of (Array.isArray(names) ? names : []))
            model.append({ text: String(name) })
    }
    function clampedIndex(value, count) {
        const index = Math.trunc(Number(value)) || 0
        return Math.max(0, Math.min(index, count - 1))
    }

    function init() {
        let options = {}
        try {
            options = JSON.parse(renderer.getOptionsJson()) || {}
        } catch (error) {
            renderer.log("Cannot read the options: " + error)
        }
        radioThemeDark.checked = options.theme === 0
        radioThemeLight.checked = options.theme === 1
        fillNames(navigationModel, options.navigationNames)
        navOptions.currentIndex = clampedIndex(options.navigationPreset, navigationModel.count)
        fillNames(quickExportModel, options.quickExportNames)
        formatOptions.currentIndex = clampedIndex(options.quickSaveFormat, quickExportModel.count)
        updateCheck.checked = (options.updateCheck || 0) !== 0
        // The panel takes the focus before the old rows (one may hold it) are destroyed.
        optionsArea.forceActiveFocus()
        hotkeyArea.clearHotkeys()
        for (const [label, key] of hotkeys)
            hotkeyArea.addHotkey(label, key, Number(options[key]) || 0)
    }
    function deinit() {
        hotkeyArea.clearHotkeys()
    }

    ListModel { id: navigationModel }
    ListModel { id: quickExportModel }

    RowLayout {
        id: themeSelector
        width: 380
        spacing: 20
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        Text { text: qsTr("Appearance:"); color: Style.textColor; font.pixelSize: 12 }
        RadioButton {
            id: radioThemeDark
            objectName: "radioThemeDark"
            text: qsTr("Dark")
            leftPadding: 10
            font.pointSize: 12
            onClicked: renderer.setOption("theme", 0)
        }
        RadioButton {
            id: radioThemeLight
            objectName: "radioThemeLight"
            text: qsTr("Light")
            font.pointSize: 12
            onClicked: renderer.setOption("theme", 1)
        }
    }
    Separator {
        id: themeSeparator
        anchors.top: themeSelector.bottom
        anchors.topMargin: 4
        anchors.left: parent.left
        anchors.right: parent.right
    }
    RowLayout {
        id: navSelector
        width: 380
        spacing: 92
        anchors.top: themeSeparator.bottom
        anchors.topMargin: 16
        anchors.horizontalCenter: parent.horizontalCenter
        Text { text: qsTr("Navigation style:"); color: Style.textColor; font.pixelSize: 12 }
        OptionsComboBox {
            id: navOptions
            objectName: "navOptions"
            model: navigationModel
            onActivated: index => renderer.setOption("navigationPreset", index)
        }
    }
    RowLayout {
        id: formatSelector
        width: 380
        spacing: 70
        anchors.top: navSelector.bottom
        anchors.topMargin: 16
        anchors.horizontalCenter: parent.horizontalCenter
        Text { text: qsTr("Quick export format:"); color: Style.textColor; font.pixelSize: 12 }
        OptionsComboBox {
            id: formatOptions
            objectName: "formatOptions"
            model: quickExportModel
            onActivated: index => renderer.setOption("quickSaveFormat", index)
        }
    }
    RowLayout {
        id: updateSelector
        width: 380
        spacing: 92
        anchors.top: formatSelector.bottom
        anchors.topMargin: 12
        anchors.horizontalCenter: parent.horizontalCenter
        Text { text: qsTr("Check for updates:"); color: Style.textColor; font.pixelSize: 12 }
        Switch {
            id: updateCheck
            objectName: "updateCheck"
            topPadding: 8
            leftPadding: 10
            scale: 0.8
            text: ""
            Material.theme: Style.materialBase
            Material.accent: Style.accentColor
            // `toggled` comes from the user only, never from init() setting `checked`.
            onToggled: renderer.setOption("updateCheck", checked ? 1 : 0)
        }
    }
    HotkeyArea {
        id: hotkeyArea
        objectName: "hotkeyArea"
        width: 380
        anchors.top: updateSelector.bottom
        anchors.topMargin: 16
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
    }
}
