import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvolo 1.0

// One numeric option line: name, description, optional check box and a Spinner. Placers show stored values
// with updateValue/updateCheckbox (which report nothing) and hear the user through changed/checked.
Rectangle {
    id: spinRowRoot

    property int paddingLeft: 16
    property string name: "Spinner"
    property string description: ""
    property bool hasCheckbox: false
    property int decimals: 2
    property real min: 0.0
    property real max: 1.0
    property real val: 0.5
    property real stepSize: 0.1
    property bool uniqueValue: true

    signal changed(real newValue)
    signal checked(bool newValue)

    // Value first, marker second: the spinner's write of its value clears the marker.
    function updateValue(newValue, isUnique) {
        spinnerComponent.val = newValue
        spinnerComponent.uniqueValue = isUnique
    }

    function getValue() {
        return spinnerComponent.val
    }

    function updateCheckbox(enabled) {
        optionalCheckbox.checked = enabled
    }

    width: parent ? parent.width : 0
    height: 36
    color: "#00000000"

    Text {
        x: spinRowRoot.paddingLeft
        y: 0
        text: spinRowRoot.name
        font.family: roboto_medium.font.family
        font.weight: roboto_medium.font.weight
        font.pixelSize: 14
        color: Style.textColor
    }

    Text {
        x: spinRowRoot.paddingLeft
        y: 18
        text: spinRowRoot.description
        font.family: roboto_regular.font.family
        font.weight: roboto_regular.font.weight
        font.pixelSize: 10
        color: Style.textSubtitle
    }

    CheckBox {
        id: optionalCheckbox

        x: 139
        y: 0
        width: 32
        height: 32
        visible: spinRowRoot.hasCheckbox
        text: ""
        Material.theme: Style.materialBase
        Material.accent: Style.accentColor
        onToggled: spinRowRoot.checked(checked)
    }

    Spinner {
        id: spinnerComponent

        x: 154 + spinRowRoot.paddingLeft
        y: 0
        width: 70
        height: 34
        decimals: spinRowRoot.decimals
        min: spinRowRoot.min
        max: spinRowRoot.max
        val: spinRowRoot.val
        stepSize: spinRowRoot.stepSize
        uniqueValue: spinRowRoot.uniqueValue
        onChanged: newValue => spinRowRoot.changed(newValue)
    }
}
