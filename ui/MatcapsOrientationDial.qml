import QtQuick
import Tarvolo 1.0

// The matcap orientation dial: a ring with a disc on it, value 0 at the top rising clockwise to 1 after a
// full turn. The pointer's angle about the centre gives the value, so dragging over the top wraps from 1
// to 0 (or back) without a stop. Every move by the user sends the value to the viewport.
Item {
    id: orientationDial
    property real value: 0.0
    readonly property real angle: value * 360
    readonly property bool pressed: dragArea.pressed

    // The user moved the dial (not sent for programmatic changes of `value`).
    signal moved()

    anchors.fill: parent
    anchors.margins: 16

    // Value of a point in the dial's coordinates: its clockwise angle from straight up, as a fraction of a
    // turn.
    function valueAt(x, y) {
        const dx = x - width / 2
        const dy = y - height / 2
        let turns = Math.atan2(dx, -dy) / (2 * Math.PI)
        if (turns < 0)
            turns += 1
        return turns >= 1 ? 0 : turns
    }
    function moveTo(x, y) {
        const next = valueAt(x, y)
        if (next === value)
            return
        value = next
        moved()
    }

    onMoved: renderer.matcapSetAngle(value)

    Rectangle {
        id: ring
        implicitWidth: 140
        implicitHeight: 140
        width: Math.max(64, Math.min(orientationDial.width, orientationDial.height))
        height: width
        anchors.centerIn: parent
        color: "transparent"
        radius: width / 2
        border.width: 1
        border.color: orientationDial.pressed ? "#ffffffff" : Style.accentColor
        opacity: orientationDial.enabled ? 1 : 0.3
    }

    Rectangle {
        id: handleItem
        objectName: "handleItem"
        x: ring.x + ring.width / 2 - width / 2
        y: ring.y + ring.height / 2 - height / 2
        width: 16
        height: 16
        radius: 8
        color: orientationDial.pressed ? "#ffffffff" : Style.accentColor
        antialiasing: true
        opacity: orientationDial.enabled ? 1 : 0.3
        transform: [
            Translate { y: -Math.min(ring.width, ring.height) * 0.4 + handleItem.height / 2 },
            Rotation { angle: orientationDial.angle; origin.x: handleItem.width / 2; origin.y: handleItem.height / 2 }
        ]
    }

    MouseArea {
        id: dragArea
        anchors.fill: parent
        preventStealing: true
        onPressed: mouse => orientationDial.moveTo(mouse.x, mouse.y)
        onPositionChanged: mouse => orientationDial.moveTo(mouse.x, mouse.y)
    }
}
