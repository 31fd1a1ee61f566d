import QtQuick

// Stand-in for the viewport item `renderer`: the services the components call, recorded.
Recorder {
    // What the core answers; tests set these.
    property bool sceneActive: false
    property bool firstRun: false

    function log(message, severity) { record("log", arguments) }
    function setOption(key, value) { record("setOption", arguments) }
    function setStyleColors(bgCenter, bgBorder, uvLines, uvGuides, seams, wires, hover, selection, selectHover,
                            minStretch, midStretch, maxStretch) { record("setStyleColors", arguments) }
    function createUVIcons() { record("createUVIcons", arguments) }
    function update() { record("update", arguments) }
    function isSceneActive() { record("isSceneActive", arguments); return sceneActive }
    function switchScene(sceneId) { record("switchScene", arguments) }
    function unloadScene(sceneId) { record("unloadScene", arguments) }
    function makeScreenshot(sceneId) { record("makeScreenshot", arguments) }
    function isFirstRun() { record("isFirstRun", arguments); return firstRun }
    function disableFirstRun() { record("disableFirstRun", arguments) }
}
