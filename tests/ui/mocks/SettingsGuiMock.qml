import QtQuick

// Stand-in for the settings bridge `settingsGui`: hands out the selection text a test sets and records
// every setter call.
Recorder {
    property string selectionSettings: "{}"
    property int tilesX: 0
    property int tilesY: 0

    function getSelectionSettings() { record("getSelectionSettings", arguments); return selectionSettings }
    function getTilesX() { return tilesX }
    function getTilesY() { return tilesY }
    function setUnwrapMode(index) { record("setUnwrapMode", arguments) }
    function setSourceMapChannel(channel) { record("setSourceMapChannel", arguments) }
    function setTargetMapChannel(channel) { record("setTargetMapChannel", arguments) }
    function setPackMode(mode) { record("setPackMode", arguments) }
    function setRotation(rotation) { record("setRotation", arguments) }
    function setWidth(width) { record("setWidth", arguments) }
    function setHeight(height) { record("setHeight", arguments) }
    function setPadding(padding) { record("setPadding", arguments) }
    function setDensity(density) { record("setDensity", arguments) }
    function setUseDensity(on) { record("setUseDensity", arguments) }
    function setPreRotate(on) { record("setPreRotate", arguments) }
    function setCombine(on) { record("setCombine", arguments) }
    function setRescale(on) { record("setRescale", arguments) }
    function setFullRotation(on) { record("setFullRotation", arguments) }
    function setKeepSeams(on) { record("setKeepSeams", arguments) }
    function setCutConcave(on) { record("setCutConcave", arguments) }
    function setCutConvex(on) { record("setCutConvex", arguments) }
    function setCutHoles(on) { record("setCutHoles", arguments) }
    function setStretch(stretch) { record("setStretch", arguments) }
    function setHardAngle(angle) { record("setHardAngle", arguments) }
    function setAngleConcave(angle) { record("setAngleConcave", arguments) }
    function setAngleConvex(angle) { record("setAngleConvex", arguments) }
    function setTilesX(count) { record("setTilesX", arguments) }
    function setTilesY(count) { record("setTilesY", arguments) }
}
