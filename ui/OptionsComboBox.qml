import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvolo 1.0

// A combo box of the preferences page: a list of names with one `text` role, the current one in the accent.
ComboBox {
    id: box
    leftPadding: 10
    Layout.preferredWidth: 200
    Layout.preferredHeight: 46
    textRole: "text"
    popup.Material.foreground: Style.textSubtitle

    contentItem: Text {
        leftPadding: 0
        rightPadding: box.indicator.width + box.spacing
        text: box.displayText
        font.pixelSize: 12
        color: Style.textColor
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    delegate: ItemDelegate {
        id: entry
        required property int index
        required property var model
        text: model.text
        width: box.width
        highlighted: box.highlightedIndex === index
        contentItem: Text {
            text: entry.text
            font.pixelSize: 12
            font.bold: box.currentIndex === entry.index
            color: box.currentIndex === entry.index ? Style.accentColor : Style.textColor
            verticalAlignment: Text.AlignVCenter
        }
    }
}
