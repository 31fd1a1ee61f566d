import QtQuick

// Stand-in for the viewport item `renderer`: the services the components call, recorded.
Recorder {
    // What the core answers; tests set these.
    property bool sceneActive: false
    property bool firstRun: false
    property int numUVChannels: 8
    property string currentSceneId: "00000000-0000-0000-0000-000000000000"
    // What the channel operations answer.
    property bool channelCallResult: true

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


    function getNumUVChannels() { return numUVChannels }
    function getCurrentSceneId() { return currentSceneId }
    function switchUVMap(channel) { record("switchUVMap", arguments) }
    function updateUVName(channel, name) { record("updateUVName", arguments) }
    function removeUVMap(channel) { record("removeUVMap", arguments) }
    function swapUV(source, target) { record("swapUV", arguments); return channelCallResult }
    function copyUV(source, target) { record("copyUV", arguments); return channelCallResult }
    function quickPack(source, target) { record("quickPack", arguments); return channelCallResult }
    function requestSynchronize() { record("requestSynchronize", arguments) }

    // Looks: the active look numbers the core reports, base look first.
    property var activeLooks: [5]
    function requestActiveLooks() { record("requestActiveLooks", arguments); return activeLooks }
    function matcapSelected(index) { record("matcapSelected", arguments) }
    function matcapSetTiling(tiling) { record("matcapSetTiling", arguments) }
    function matcapSetAngle(value) { record("matcapSetAngle", arguments) }
}
