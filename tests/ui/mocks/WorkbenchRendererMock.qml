import QtQuick

// The viewport item with the services the workbench components call besides the shared ones.
RendererMock {
    property string sceneUnitType: "m"
    // What processUV answers: true while a scene is active.
    property bool processAccepted: true
    // What getActiveViewMode answers: "geo", "uv" or "na".
    property string activeViewMode: "geo"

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
}
