import QtQuick

// Records the calls made on a stand-in for one of the window's objects, in order (an item, so stand-ins
// for visual parts also carry `visible`).
Item {
    property var calls: []

    // After every recorded call, so that a test can answer it as the core would (republish a list, ...).
    signal recorded(string name, var args)

    function record(name, args) {
        const copied = Array.prototype.slice.call(args)
        calls = calls.concat([{ name: name, args: copied }])
        recorded(name, copied)
    }
    function callsNamed(name) {
        return calls.filter(call => call.name === name)
    }
    function clear() {
        calls = []
    }
}
