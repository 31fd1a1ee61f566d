import QtQuick

// A plain horizontal bar. Deliberately not listed in the module's qmldir: a file that imports both the
// module and Qt Quick Controls keeps the Controls ProgressBar.
Rectangle {
    id: track

    property real minimum: 0
    property real maximum: 10
    property real value: 0

    width: 64
    height: 8
    color: "lightgray"
    border.width: 0.05 * height
    radius: 0.5 * height

    Rectangle {
        // The filled part never gets narrower than its height, so it stays a pill; beyond maximum it is full.
        readonly property real innerLength: track.width - 0.2 * track.height
        readonly property real fraction: (track.value - track.minimum) / (track.maximum - track.minimum)

        visible: track.value > track.minimum
        x: 0.1 * track.height
        y: 0.1 * track.height
        height: 0.8 * track.height
        width: Math.max(0.8 * track.height, Math.min(fraction * innerLength, innerLength))
        color: "gray"
        radius: track.radius
    }
}
