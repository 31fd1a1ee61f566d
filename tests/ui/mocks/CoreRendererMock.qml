import QtQuick

// The viewport item answering as the core does for the view mode and the scene units: a view switch is
// reported through `signaling.viewModeChanged` before the call returns, and every scene keeps its own unit
// and scale (a new one "m" and 1), the scale passing as a single-precision float.
WorkbenchRendererMock {
    id: core

    readonly property var unitNames: ["mm", "cm", "m", "km", "in", "ft", "mi"]
    property bool geoMode: true
    // Scene id -> { index, scale }.
    property var sceneUnits: ({})

    function toggleActiveViewMode() {
        record("toggleActiveViewMode", arguments)
        geoMode = !geoMode
        signaling.viewModeChanged(geoMode)
    }

    function activeUnit() {
        if (!sceneActive)
            return null
        if (!(currentSceneId in sceneUnits))
            sceneUnits[currentSceneId] = { index: 2, scale: 1.0 }
        return sceneUnits[currentSceneId]
    }
    // As a standard stream writes a double by default: six significant digits, no trailing zeros, the
    // exponent form below 1e-4 and from 1e6.
    function streamed(value) {
        const rounded = Number(value.toPrecision(6))
        const exponent = rounded === 0 ? 0 : Math.floor(Math.log10(Math.abs(rounded)))
        if (exponent >= -4 && exponent < 6)
            return String(rounded)
        const mantissa = Number((rounded / Math.pow(10, exponent)).toPrecision(6))
        return mantissa + "e" + (exponent < 0 ? "-" : "+") + String(Math.abs(exponent)).padStart(2, "0")
    }
    function getSceneUnitString() {
        record("getSceneUnitString", arguments)
        const unit = activeUnit()
        return unit ? streamed(unit.scale) + " " + unitNames[unit.index] + "/unit" : ""
    }
    function getSceneUnitScale() {
        const unit = activeUnit()
        return unit ? Math.fround(unit.scale) : 1.0
    }
    function getSceneUnitTypeIndex() {
        const unit = activeUnit()
        return unit ? unit.index : 0
    }
    function getSceneUnitType() {
        record("getSceneUnitType", arguments)
        return unitNames[getSceneUnitTypeIndex()]
    }
    function setSceneUnit(unitTypeIndex, unitScale) {
        record("setSceneUnit", arguments)
        const unit = activeUnit()
        if (unit) {
            unit.index = unitTypeIndex
            unit.scale = Math.fround(unitScale)
        }
    }
}
