import QtQuick

// Stand-in for the viewport item `renderer`: the services the components call, recorded.
Recorder {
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

    function getNumUVChannels() { return numUVChannels }
    function getCurrentSceneId() { return currentSceneId }
    function switchUVMap(channel) { record("switchUVMap", arguments) }
    function updateUVName(channel, name) { record("updateUVName", arguments) }
    function removeUVMap(channel) { record("removeUVMap", arguments) }
    function swapUV(source, target) { record("swapUV", arguments); return channelCallResult }
    function copyUV(source, target) { record("copyUV", arguments); return channelCallResult }
    function quickPack(source, target) { record("quickPack", arguments); return channelCallResult }
    function requestSynchronize() { record("requestSynchronize", arguments) }
}
