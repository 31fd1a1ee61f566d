import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvolo 1.0

// A combo box of the preferences page: a list of names with one `text` role, the current one marked, in
// the list every combo box of the window opens (ComboListPopup).
ComboBox {
    id: box

    leftPadding: 10
    Layout.preferredWidth: 200
    Layout.preferredHeight: 46
    textRole: "text"
    font.pixelSize: 12

    contentItem: Text {
        leftPadding: 0
        rightPadding: box.indicator.width + box.spacing
        text: box.displayText
        font: box.font
        color: Style.textColor
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    delegate: ComboListEntry {
        required property int index
        required property var model

        text: model.text
        font: box.font
        current: box.currentIndex === index
        highlighted: box.highlightedIndex === index
    }

    popup: ComboListPopup {
        box: box
        y: 0
    }
}
