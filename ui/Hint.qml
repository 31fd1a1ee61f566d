import QtQuick
import QtQuick.Controls
import Tarvolo 1.0

// The themed tooltip. The placer sets `visible` on pointer enter and leave; the hint shows after `delay`.
ToolTip {
    id: hint

    required property string label

    delay: Style.hintsEnabled ? 360 : 86400000
    timeout: 5000

    contentItem: Text {
        text: hint.label
        color: Style.textColor
    }
    background: Rectangle {
        color: Style.panelTopColor
    }
}
