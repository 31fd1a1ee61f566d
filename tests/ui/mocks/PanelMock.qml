import QtQuick

// Stand-in for one of the window's panels (message panel, dashboard, loading overlay, pack panel, start
// backdrop): the calls the components make on them, recorded.
Recorder {
    property bool running: false

    function addMessage(severity, message) { record("addMessage", arguments) }
    function toggle() { record("toggle", arguments) }
    function display(posX, posY) { record("display", arguments) }
    function updateSettings() { record("updateSettings", arguments) }
    function enableDimmer() { record("enableDimmer", arguments) }
    function disableDimmer() { record("disableDimmer", arguments) }
    function updateUnitTypeLabel() { record("updateUnitTypeLabel", arguments) }
    function quickPackStarted() { record("quickPackStarted", arguments) }
}
