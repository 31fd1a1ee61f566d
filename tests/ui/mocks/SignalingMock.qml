import QtQuick

// Stand-in for the signal hub `signaling`: tests emit its signals themselves.
Recorder {
    signal switchTheme(int themeIndex)
    signal userNotification(int severity, string message)
    signal progressUpdate(int type, real progress, string message)
    signal fileLoadCompleted(bool success, string path, string sceneId)
    signal toggleDashboard()
    signal requestShowBackdrop(bool show)
    signal switchSceneCompleted(string sceneId)
    signal objectSelectionChanged()
    signal allScenesUnloaded()

    signal requestMapChange(int channel)
    signal updateUVIcons()
    signal updateThumbnails()
    signal toggleOutliner()
    signal showFileOpenDialog()
    signal showFileSaveDialog()
    signal viewModeChanged(bool isGeoMode)
    signal updateMatcapsMenu()

    function selectModified(channel) { record("selectModified", arguments) }
    function shiftSelect(clickedId, partnerId) { record("shiftSelect", arguments) }
    function invertSelection() { record("invertSelection", arguments) }
    function sortOutlinerItems() { record("sortOutlinerItems", arguments) }
    function moveOutlinerItem(sourceId, targetId) { record("moveOutlinerItem", arguments) }
    function groupOutlinerItem(sourceId, groupId) { record("groupOutlinerItem", arguments) }
}
