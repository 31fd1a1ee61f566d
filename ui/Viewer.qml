import QtQuick
import QtQuick.Dialogs
import QtQuick.Controls.Material
import Tarvolo 1.0

// The main window: the viewport and every panel over it, in drawing order (no child sets a z value). It is
// the one place that handles the core's signals and hands them on to the panels, owns the import and export
// dialogs and takes the keys the focused item leaves.
Rectangle {
    id: root

    readonly property int leftMouseButton: 0
    readonly property int rightMouseButton: 1
    readonly property int middleMouseButton: 2
    readonly property int touchButton: 3
    // The flags of the last key event, sent with touch gestures.
    property int currentModifiers: 0
    property bool hasUnwrapper: false

    function sendStyleColors() {
        renderer.setStyleColors(Style.viewportBgCenter, Style.viewportBgBorder, Style.viewportUvLine,
                                Style.viewportUvGuide, Style.viewportSeam, Style.viewportWire, Style.viewportHover,
                                Style.viewportSelection, Style.viewportSelectHover, Style.viewportMinStretch,
                                Style.viewportMidStretch, Style.viewportMaxStretch)
    }

    // Reports of a packing job: every one reaches the run button, errors and warnings the message panel.
    function routeProgress(type, progress, message) {
        const isComplete = type < 2
        const text = String(message)
        unwrapMenu.updateProgress(isComplete, progress, message)
        if (!isComplete) {
            renderer.log(`Progress (${type}): ${progress} ${message}`)
            if (type === 3)
                message_panel.addMessage(0, text)
            else if (type === 4)
                message_panel.addMessage(3, text)
        } else if (type === 0) {
            message_panel.addMessage(1, text)
        } else if (text !== "") {
            // An error the job already reported comes without a final text.
            message_panel.addMessage(0, "Error: " + text)
        }
    }

    // A local path as a file URL: the path's characters ("#", "?", "%", blanks) are encoded, not read as URL
    // syntax.
    function fileUrl(path) {
        const absolute = path.startsWith("/") ? path : "/" + path
        return "file://" + absolute.split("/").map(part => encodeURIComponent(part)).join("/")
    }

    function openExportDialog() {
        if (!renderer.isSceneActive())
            return
        fileSaveDialog.selectedFile = fileUrl(renderer.getCurrentScenePath())
        fileSaveDialog.selectedNameFilter.index = renderer.getcurrentSceneFilter()
        fileSaveDialog.open()
    }

    // Exports to the file chosen in the export dialog, in the format its name says, asking first when that
    // replaces files. A desktop dialog has asked already about the file it gave back; the in-window one asks
    // nothing.
    function exportToChosenFile(url, formatIndex, inWindow) {
        const chosen = renderer.exportTargetPath(String(url), -1)
        const target = renderer.exportTargetPath(String(url), formatIndex)
        const format = renderer.exportTargetFormat(String(url), formatIndex)
        if (target === "") {
            renderer.saveSceneAs(String(url), format) // reports that it names no local file
            return
        }
        const existing = renderer.filesReplacedByExport(target, format)
        if (existing.some(file => inWindow || file !== chosen))
            replaceFileDialog.ask(target, format, existing)
        else
            renderer.saveSceneAs(fileUrl(target), format)
    }

    // A closed file dialog leaves the keys with the window's content, which has no hotkeys: they come back
    // here.
    function takeBackKeys() {
        root.forceActiveFocus()
    }

    function spawnQuitDialog() {
        const component = Qt.createComponent("QuitDialog.qml")
        if (component.status !== Component.Ready) {
            renderer.log("ERROR: Failed to create QuitDialog component")
            return
        }
        const dialog = component.createObject(root, { x: 0, y: 0 })
        if (!dialog)
            renderer.log("ERROR: Failed to create QuitDialog object")
    }

    focus: true
    color: Style.viewportBgBorder
    Material.theme: Style.materialBase
    Material.accent: Style.accentColor

    Component.onCompleted: {
        hasUnwrapper = renderer.getGuiModeFlags()[0]
        if (hasUnwrapper)
            unwrapMenu.enableUnwrapper()
        sendStyleColors()
        renderer.setRenderAreaMargin(0, uvChannelList.width, 0, 0)
        renderer.requestLooksModel()
        if (renderer.isFirstRun()) {
            const component = Qt.createComponent("Onboarding.qml")
            if (component.status === Component.Ready)
                component.createObject(root)
            else
                renderer.log("ERROR: Failed to create Onboarding component")
        }
    }
    onWidthChanged: {
        objectOutliner.boundsChanged()
        unwrapMenu.boundsChanged()
    }
    onHeightChanged: {
        objectOutliner.boundsChanged()
        unwrapMenu.boundsChanged()
    }
    Keys.onPressed: event => {
        currentModifiers = event.modifiers
        if (event.key === Qt.Key_Escape)
            spawnQuitDialog()
        else
            renderer.keyAction(event.key, event.modifiers)
    }
    Keys.onReleased: event => currentModifiers = event.modifiers

    FontLoader {
        id: roboto_medium

        source: "../assets/fonts/Roboto-Medium.ttf"
    }

    FontLoader {
        id: roboto_regular

        source: "../assets/fonts/Roboto-Regular.ttf"
    }

    // Popups live in the window's overlay, beside this root, and take the window's Material theme, not the
    // root's: the window takes the same, so that every popup list reads in the theme in force.
    Binding {
        target: root.Window.window
        property: "Material.theme"
        value: Style.materialBase
        when: root.Window.window !== null
    }
    Binding {
        target: root.Window.window
        property: "Material.accent"
        value: Style.accentColor
        when: root.Window.window !== null
    }

    Connections {
        function onFileLoadCompleted(success, path, sceneId) {
            renderer.log(`fileLoadCompleted: ${success} ${path} ${sceneId}`)
            if (success) {
                initLogo.visible = false
                renderer.switchScene(sceneId)
                renderer.update()
                renderer.makeScreenshot(sceneId)
                unwrapMenu.display(root.width - 496, 64)
            }
            loaderOverlay.running = false
        }
        function onSwitchSceneCompleted(sceneId) {
            unwrapMenu.updateSettings()
            renderer.log(`switchSceneCompleted: ${sceneId}`)
            if (renderer.areUVIconsReady())
                uvChannelList.updateAllChannelIcons()
            uvChannelList.updateChannelNames(renderer.getUVNames())
            unitScaleInterface.show()
        }
        function onAllScenesUnloaded() {
            unwrapMenu.hide()
            unitScaleInterface.hide()
            uvChannelList.updateAllChannelIcons()
            uvChannelList.updateChannelNames(renderer.getUVNames())
        }
        function onObjectSelectionChanged() {
            unwrapMenu.updateSettings()
            uvChannelList.updateChannelNames(renderer.getUVNames())
        }
        function onUpdateUVIcons() {
            uvChannelList.updateAllChannelIcons()
        }
        function onUpdateThumbnails() {
            dashboard.reloadThumbnails()
        }
        function onProgressUpdate(type, progress, message) {
            root.routeProgress(type, progress, message)
        }
        function onRequestMapChange(channel) {
            uvChannelList.switchToChannel(channel)
        }
        function onRequestShowBackdrop(showBackdrop) {
            initLogo.visible = showBackdrop
        }
        function onUserNotification(severity, message) {
            message_panel.addMessage(severity, message)
        }
        function onSwitchTheme(themeIndex) {
            renderer.log(`Switching current theme to: ${themeIndex}`)
            Style.setTheme(themeIndex)
            root.sendStyleColors()
            renderer.createUVIcons()
        }
        function onShowFileOpenDialog() {
            fileLoadDialog.open()
        }
        function onShowFileSaveDialog() {
            root.openExportDialog()
        }
        function onViewModeChanged(isGeoMode) {
            viewmodeInterface.setState(isGeoMode)
        }
        function onToggleDashboard() {
            dashboard.toggle()
        }
        function onToggleOutliner() {
            objectOutliner.toggleVisibility()
        }
        function onUpdateMatcapsMenu() {
            matcaps_menu.update()
        }

        target: signaling
    }

    Renderer {
        id: renderer

        function setVisibility(isVisible) {
            renderer.log(`Renderer visibility set to ${isVisible}`)
            renderer.visible = isVisible
            renderer.update()
        }

        objectName: "renderer"
        x: 0
        y: 0
        width: root.width
        height: root.height

        ViewportInput {}
    }

    ModelFileDialog {
        id: fileLoadDialog

        objectName: "fileLoadDialog"
        fileMode: FileDialog.OpenFile
        title: qsTr("Import file")
        acceptLabel: qsTr("Import")
        nameFilters: renderer.getFileLoadFormatFilters()
        onAccepted: {
            close()
            root.takeBackKeys()
            loaderOverlay.running = true
            renderer.fileDropped(selectedFile)
        }
        onRejected: root.takeBackKeys()
    }

    ModelFileDialog {
        id: fileSaveDialog

        objectName: "fileSaveDialog"
        fileMode: FileDialog.SaveFile
        title: qsTr("Export file")
        acceptLabel: qsTr("Export")
        nameFilters: renderer.getFileSaveFormatFilters()
        onAccepted: {
            close()
            root.takeBackKeys()
            root.exportToChosenFile(selectedFile, selectedNameFilter.index, inWindow)
        }
        onRejected: root.takeBackKeys()
    }

    ReplaceFileDialog {
        id: replaceFileDialog

        objectName: "replaceFileDialog"
        onReplaceConfirmed: (path, formatIndex) => renderer.saveSceneAs(root.fileUrl(path), formatIndex)
        // However the question closes, the keys come back to the window.
        onClosed: root.takeBackKeys()
    }

    Dropzone {
        objectName: "dropzone"
    }

    InitLogo {
        id: initLogo

        objectName: "initLogo"
    }

    UVChannelList {
        id: uvChannelList

        objectName: "uvChannelList"
    }

    ObjectOutliner {
        id: objectOutliner

        objectName: "objectOutliner"
        x: 100
        y: 256
    }

    UnwrapMenu {
        id: unwrapMenu

        objectName: "unwrapMenu"
    }

    MessagePanel {
        id: message_panel

        objectName: "message_panel"
    }

    Sidebar {
        id: sidebar

        objectName: "sidebar"
        x: -64
        Component.onCompleted: anim_sidebar_open.running = true
        onOptionSelected: index => {
            if (index === sidebar.optPlus)
                dashboard.display()
            else if (index === sidebar.optLoad)
                fileLoadDialog.open()
            else if (index === sidebar.optSave)
                root.openExportDialog()
            else if (index === sidebar.optMatcapsMenu)
                matcaps_menu.toggleVisibility()
            else if (index === sidebar.optLister)
                objectOutliner.toggleVisibility()
            else if (index === sidebar.optTheme)
                programOptions.display()
            else
                renderer.log("WARN: option not implemented")
        }

        PropertyAnimation {
            id: anim_sidebar_open

            target: sidebar
            property: "x"
            to: 8
            duration: 250
            easing.type: Easing.InOutQuad
            running: false
        }
    }

    ViewmodeInterface {
        id: viewmodeInterface

        objectName: "viewmodeInterface"
    }

    UnitScaleInterface {
        id: unitScaleInterface

        objectName: "unitScaleInterface"
    }

    Dashboard {
        id: dashboard

        objectName: "dashboard"
    }

    MatcapsMenu {
        id: matcaps_menu

        objectName: "matcaps_menu"
    }

    ProgramOptions {
        id: programOptions

        objectName: "programOptions"
    }

    LoaderOverlay {
        id: loaderOverlay

        objectName: "loaderOverlay"
    }

    Shortcut {
        sequence: "Space"
        onActivated: renderer.keyAction(Qt.Key_Space, 0)
    }
}
