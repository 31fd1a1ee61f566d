import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvolo 1.0

// One entry of a combo box's open list (ComboListPopup): its name in the theme's ink, the current entry in
// bold and in a colour of its own that reads on the list, the entry under the pointer or the keys lit.
ItemDelegate {
    id: entry

    property bool current: false

    width: ListView.view ? ListView.view.width : implicitWidth
    leftPadding: 16
    rightPadding: 16

    contentItem: Text {
        text: entry.text
        font.family: entry.font.family
        font.pixelSize: entry.font.pixelSize
        font.bold: entry.current
        color: entry.current ? Style.comboCurrentTextColor : Style.textColor
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        implicitHeight: entry.Material.delegateHeight
        color: entry.highlighted || entry.down || entry.hovered ? Style.comboBGHoverColor : "transparent"
    }
}
