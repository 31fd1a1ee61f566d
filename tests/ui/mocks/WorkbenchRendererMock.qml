import QtQuick

// The viewport item with the services the workbench components call besides the shared ones.
RendererMock {
    property string sceneUnitType: "m"

    function getSceneUnitType() { record("getSceneUnitType", arguments); return sceneUnitType }
    function fileDropped(url) { record("fileDropped", arguments) }
}
