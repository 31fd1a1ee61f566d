import QtQuick
import Qt5Compat.GraphicalEffects

// The soft drop shadow of a floating panel or dialog. Placed beneath the panel and filling it: it blurs a
// plain rounded shape, so the panel's own content is never re-rendered through the effect.
Item {
    id: shadowRoot

    property real radius: 0
    // Blur from 0 (sharp) to 1 (32-px radius), the shadow's opacity and its drop below the panel.
    property real blur: 0.8
    property real shadowOpacity: 0.5
    property real offsetY: 8

    Rectangle {
        id: shape
        anchors.fill: parent
        radius: shadowRoot.radius
        color: "#000000"
        visible: false
    }

    DropShadow {
        anchors.fill: shape
        source: shape
        transparentBorder: true
        horizontalOffset: 2
        verticalOffset: shadowRoot.offsetY
        radius: Math.round(32 * shadowRoot.blur)
        samples: 2 * radius + 1
        color: Qt.rgba(0, 0, 0, shadowRoot.shadowOpacity)
    }
}
