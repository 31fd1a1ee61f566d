import QtQuick

// The settings bridge keeping the tile counts it is given, capped as the bridge caps them, so that the
// getters report what was stored.
SettingsGuiMock {
    function setTilesX(count) { record("setTilesX", arguments); tilesX = Math.min(count, 128) }
    function setTilesY(count) { record("setTilesY", arguments); tilesY = Math.min(count, 128) }

    // Every call but the getters, in order, as "name(args)".
    function setterCalls() {
        return calls.filter(call => call.name.startsWith("set")).map(call => call.name + "(" + call.args.join(",") + ")")
    }
}
