import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvolo 1.0

// One choice of a Dropdown, shown as an icon or a large text with a small label under it: the face of the
// Dropdown and the base of its list entries. A square-cornered Material button.
Button {
    id: element

    property int listId: 0
    property bool hasIcon: false
    property string optLabel: ""
    property string optDisplay: ""
    property int iconSize: 16
    property bool showLabel: true
    property bool doHighlight: false

    // Whether a point in the parent's coordinates lies on the element, edges included.
    function isInArea(mouseX, mouseY) {
        return x <= mouseX && mouseX <= x + width && y <= mouseY && mouseY <= y + height
    }

    width: 70
    height: 44
    hoverEnabled: true
    topInset: 0
    bottomInset: 0
    Material.theme: Style.materialBase
    Material.foreground: Style.comboTextColor
    Material.background: doHighlight ? Style.comboBGHoverColor : Style.comboBGColor

    // Square corners: this Material style has no rounding setting.
    Component.onCompleted: background.radius = 0

    Image {
        id: displayIcon

        anchors.horizontalCenter: parent.horizontalCenter
        y: 8
        width: element.iconSize
        height: element.iconSize
        sourceSize.width: element.iconSize
        sourceSize.height: element.iconSize
        source: element.hasIcon ? element.optDisplay : ""
        visible: element.hasIcon
    }

    Text {
        id: displayText

        anchors.horizontalCenter: parent.horizontalCenter
        y: 8
        width: element.width
        height: element.iconSize
        text: element.optDisplay
        font.family: roboto_medium.font.family
        font.weight: roboto_medium.font.weight
        font.pixelSize: 16
        color: Style.comboTextColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        visible: !element.hasIcon
    }

    Text {
        id: labelText

        x: 0
        y: 28
        width: element.width
        height: 11
        text: element.optLabel
        font.family: roboto_medium.font.family
        font.weight: roboto_medium.font.weight
        font.pixelSize: 11
        color: Style.comboLabelColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        visible: element.showLabel
    }

    CustomElementBorder {
        borderWidth: 1
        borderColor: Style.comboBorderColor
    }
}
