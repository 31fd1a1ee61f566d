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
    // The channel names of the selection, as getUVNames answers.
    property string uvNames: JSON.stringify({ c0: "UVMap", c1: "", c2: "", c3: "", c4: "", c5: "", c6: "", c7: "",
                                              editable: true })

    function log(message, severity) { record("log", arguments) }
    function setOption(key, value) {
        record("setOption", arguments)
        // The store keeps what it is given, so that later acceptability checks see it.
        if (storedOptions && key in storedOptions)
            storedOptions[key] = value
    }
    function setStyleColors(bgCenter, bgBorder, uvLines, uvGuides, seams, wires, hover, selection, selectHover,
                            minStretch, midStretch, maxStretch) { record("setStyleColors", arguments) }
    function createUVIcons() { record("createUVIcons", arguments) }
    function update() { record("update", arguments) }
    function isSceneActive() { record("isSceneActive", arguments); return sceneActive }
    function switchScene(sceneId) { record("switchScene", arguments) }
    function unloadScene(sceneId) { record("unloadScene", arguments) }
    function makeScreenshot(sceneId) { record("makeScreenshot", arguments) }
    function remakeStaleThumbnails() { record("remakeStaleThumbnails", arguments) }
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
    function getUVNames() { record("getUVNames", arguments); return uvNames }

    // Looks: the active look numbers the core reports, base look first.
    property var activeLooks: [5]
    function requestActiveLooks() { record("requestActiveLooks", arguments); return activeLooks }
    function matcapSelected(index) { record("matcapSelected", arguments) }
    function matcapSetTiling(tiling) { record("matcapSetTiling", arguments) }
    function matcapSetAngle(value) { record("matcapSetAngle", arguments) }

    // The preference store: option values plus the name arrays, as getOptionsJson() gives them; null until
    // a test sets it.
    property var storedOptions: null
    function getOptionsJson() { record("getOptionsJson", arguments); return JSON.stringify(storedOptions || {}) }
    // As the core: modifier prefixes, then the key's name (letters and digits only here).
    function keyToString(code) {
        if (code === 0 || code === 0x1ffffff)
            return ""
        let text = ""
        for (const [flag, prefix] of [[0x04000000, "CTRL + "], [0x02000000, "SHIFT + "], [0x08000000, "ALT + "],
                                      [0x10000000, "META + "], [0x20000000, "KP + "], [0x40000000, "GS + "]])
            if (code & flag)
                text += prefix
        const key = code & 0x1ffffff
        return text + (key === Qt.Key_Space ? "Space" : String.fromCharCode(key))
    }
    // As the core: no key, modifier-only keys and combinations an editable hotkey holds are refused.
    function isHotkeyAcceptable(code) {
        record("isHotkeyAcceptable", arguments)
        const key = code & 0x1ffffff
        if (code === 0 || code === 0x1ffffff || [Qt.Key_Tab, Qt.Key_Shift, Qt.Key_Control, Qt.Key_Meta, Qt.Key_Alt,
                Qt.Key_CapsLock, Qt.Key_NumLock, Qt.Key_ScrollLock].includes(key))
            return false
        for (const name in (storedOptions || {}))
            if (name.startsWith("hk") && storedOptions[name] === code)
                return false
        return true
    }

    // The about page's texts.
    property string versionString: "Version 1.2.0 (with connect interface 1.0.0)"
    property string aboutString: ""
    function getVersionString() { return versionString }
    function getAboutString() { return aboutString }
    // Rich text as the core makes it from the Markdown: here the Markdown stands for it, written as HTML.
    function markdownAsRichText(markdown, linkColour) { return markdown }
}
