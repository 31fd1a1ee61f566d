import QtQuick
import Tarvolo 1.0

// One progress dot of the first-run slides: filled up to the slide shown.
Rectangle {
    property bool filled: false

    width: 10
    height: 10
    radius: 5
    color: filled ? Style.accentColor : "#00000000"
    border.width: 1
    border.color: Style.accentColor
}
