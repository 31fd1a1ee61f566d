import QtQuick

// Stand-in for the viewport item `renderer`: the services the components call, recorded.
Recorder {
    function log(message, severity) { record("log", arguments) }
    function setOption(key, value) { record("setOption", arguments) }
    function setStyleColors(bgCenter, bgBorder, uvLines, uvGuides, seams, wires, hover, selection, selectHover,
                            minStretch, midStretch, maxStretch) { record("setStyleColors", arguments) }
    function createUVIcons() { record("createUVIcons", arguments) }
    function update() { record("update", arguments) }
}
