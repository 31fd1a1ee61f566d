import QtQuick

// The viewport item with the services the workbench components call besides the shared ones.
RendererMock {
    property string sceneUnitType: "m"
    // What processUV answers: true while a scene is active.
    property bool processAccepted: true
    // What getActiveViewMode answers: "geo", "uv" or "na".
    property string activeViewMode: "geo"
    // The window's set-up and file services.
    // A test file may set the flags of the viewport items it has created as `newWindowGuiModeFlags`.
    property var guiModeFlags: typeof newWindowGuiModeFlags !== "undefined" ? newWindowGuiModeFlags : [false]
    // Likewise `newWindowFirstRun` for what isFirstRun answers at the window's start.
    firstRun: typeof newWindowFirstRun !== "undefined" ? newWindowFirstRun : false
    property string currentScenePath: ""
    property int currentSceneFilter: 0
    property bool uvIconsReady: false
    // The files an export would replace, as filesReplacedByExport answers, and whether the dialogs are
    // the window's own (read when the window is made).
    property var existingFiles: []
    property bool inWindowDialogs: true

    function getSceneUnitType() { record("getSceneUnitType", arguments); return sceneUnitType }
    function fileDropped(url) { record("fileDropped", arguments) }
    function processUV() { record("processUV", arguments); return processAccepted }
    function stopProcessingUV() { record("stopProcessingUV", arguments) }
    // Reads the preference store that setOption writes; 0 for a key it does not hold.
    function getOption(key) { record("getOption", arguments); return (storedOptions && storedOptions[key]) || 0 }

    function getActiveViewMode() { return activeViewMode }
    function mousePressed(button, x, y, modifiers) { record("mousePressed", arguments) }
    function mouseReleased(button, modifiers) { record("mouseReleased", arguments) }
    function mouseMoved(x, y) { record("mouseMoved", arguments) }
    function mouseWheel(angleDelta, pixelDelta) { record("mouseWheel", arguments) }
    function mouseClicked(button, modifiers) { record("mouseClicked", arguments) }
    function mouseDoubleClicked(button) { record("mouseDoubleClicked", arguments) }
    function mouseReset() { record("mouseReset", arguments) }

    function getGuiModeFlags() { record("getGuiModeFlags", arguments); return guiModeFlags }
    function setRenderAreaMargin(top, right, bottom, left) { record("setRenderAreaMargin", arguments) }
    function requestLooksModel() { record("requestLooksModel", arguments) }
    function getFileLoadFormatFilters() { return ["Model files (*.obj *.fbx)"] }
    function getFileSaveFormatFilters() { return ["Wavefront (*.obj)", "FBX (*.fbx)"] }
    function getCurrentScenePath() { return currentScenePath }
    function getcurrentSceneFilter() { return currentSceneFilter }
    function saveSceneAs(fileUrl, filterIndex) { record("saveSceneAs", arguments) }
    function exportTargetPath(url, formatIndex) { return decodeURIComponent(String(url).replace(/^file:\/\//, "")) }
    function exportTargetFormat(url, formatIndex) { return formatIndex }
    function filesReplacedByExport(path, formatIndex) { return existingFiles }
    function usesDesktopFileDialogs() { return !inWindowDialogs }
    function fileDialogStartFolder() { return "/tmp" }
    // A typed name below the folder, a path from the root as it is; every name an existing file.
    function fileDialogTarget(folder, typed) {
        const path = typed.startsWith("/") ? typed : folder + "/" + typed
        return { path: path, isFolder: false, isFile: true }
    }
    function readableNameFilter(filter) { return filter }
    function nameFilterPatterns(filter) { return ["*"] }
    function exportFormatOfName(name, formatIndex) { return -1 }
    function nameWithExportFormat(name, formatIndex) { return name }
    function areUVIconsReady() { record("areUVIconsReady", arguments); return uvIconsReady }
    function keyAction(key, modifiers) { record("keyAction", arguments) }
}
