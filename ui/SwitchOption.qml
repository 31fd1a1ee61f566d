import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvolo 1.0

// One on/off option line. `enabled` is the switch state and replaces the item's own `enabled`, so a row that
// is off stays operable. Writing it reports nothing; a flip by the user sets it and then emits toggled().
Rectangle {
    id: root

    readonly property int paddingLeft: 16
    property string name: "Switch"
    property string description: "Like a checkbox"
    property bool enabled: true

    signal toggled()

    width: parent ? parent.width : 0
    height: 36
    color: "#00000000"

    Text {
        x: root.paddingLeft
        y: 0
        text: root.name
        font.family: roboto_medium.font.family
        font.weight: roboto_medium.font.weight
        font.pixelSize: 14
        color: Style.textColor
    }

    Text {
        x: root.paddingLeft
        y: 18
        text: root.description
        font.family: roboto_regular.font.family
        font.weight: roboto_regular.font.weight
        font.pixelSize: 10
        color: Style.textSubtitle
    }

    Switch {
        x: 182
        y: 0
        scale: 0.8
        text: qsTr("")
        topPadding: 8
        Material.theme: Style.materialBase
        Material.accent: Style.accentColor
        checked: root.enabled
        onToggled: {
            root.enabled = checked
            root.toggled()
        }
    }
}
