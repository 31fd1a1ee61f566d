import QtQuick

// The viewport item with the services the workbench components call besides the shared ones.
RendererMock {
    property string sceneUnitType: "m"
    // What processUV answers: true while a scene is active.
    property bool processAccepted: true

    function getSceneUnitType() { record("getSceneUnitType", arguments); return sceneUnitType }
    function fileDropped(url) { record("fileDropped", arguments) }
    function processUV() { record("processUV", arguments); return processAccepted }
    function stopProcessingUV() { record("stopProcessingUV", arguments) }
    // Reads the preference store that setOption writes; 0 for a key it does not hold.
    function getOption(key) { record("getOption", arguments); return (storedOptions && storedOptions[key]) || 0 }
}
