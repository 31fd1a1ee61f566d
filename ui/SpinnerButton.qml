import QtQuick
import Tarvolo 1.0

// The "+" or "-" button of a Spinner. The spin box disables a button that points beyond a reached bound;
// a disabled button shows no hover and takes no click.
Rectangle {
    id: button

    property string label

    signal clicked()

    z: 1
    width: 16
    color: enabled && area.containsMouse ? Style.highlightSwitch : Style.spinnerBorderColor

    Text {
        anchors.fill: parent
        text: button.label
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: roboto_medium.font.family
        font.weight: roboto_medium.font.weight
        minimumPixelSize: 12
        color: Style.spinnerSymbolsColor
    }

    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
