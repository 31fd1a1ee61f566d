import QtQuick

// Records the calls made on a stand-in for one of the window's objects, in order (an item, so stand-ins
// for visual parts also carry `visible`).
Item {
    property var calls: []

    function record(name, args) {
        calls = calls.concat([{ name: name, args: Array.prototype.slice.call(args) }])
    }
    function callsNamed(name) {
        return calls.filter(call => call.name === name)
    }
    function clear() {
        calls = []
    }
}
