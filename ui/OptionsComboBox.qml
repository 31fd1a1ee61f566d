import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvolo 1.0

// A combo box of the preferences page: a list of names with one `text` role, the current one marked.
// The open list lives in the window's overlay, beside the window's root, so it takes no theme from the
// box: it sets its theme and takes its colours from Style. It is as wide as its widest name, so no name
// is cut.
ComboBox {
    id: box

    // The list's side paddings and its widest name as drawn there (the current one is bold).
    readonly property int namePadding: 16
    readonly property real widestName: {
        let widest = 0
        for (let i = 0; i < count; ++i)
            widest = Math.max(widest, nameMetrics.advanceWidth(textAt(i)))
        return Math.ceil(widest)
    }

    leftPadding: 10
    Layout.preferredWidth: 200
    Layout.preferredHeight: 46
    textRole: "text"

    FontMetrics {
        id: nameMetrics
        font.pixelSize: 12
        font.bold: true
    }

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
        readonly property bool current: box.currentIndex === index
        text: model.text
        width: ListView.view ? ListView.view.width : box.width
        highlighted: box.highlightedIndex === index
        leftPadding: box.namePadding
        rightPadding: box.namePadding
        contentItem: Text {
            text: entry.text
            font.pixelSize: 12
            font.bold: entry.current
            color: entry.current ? Style.comboCurrentTextColor : Style.textColor
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            implicitHeight: entry.Material.delegateHeight
            color: entry.highlighted || entry.down ? Style.comboBGHoverColor : "transparent"
        }
    }

    popup: Popup {
        y: 0
        width: Math.max(box.width, box.widestName + 2 * box.namePadding)
        height: Math.min(contentItem.implicitHeight, box.Window.height - topMargin - bottomMargin)
        padding: 0
        // Keeps a list wider than the box inside the window.
        margins: 12
        Material.theme: Style.materialBase
        Material.accent: Style.accentColor
        Material.foreground: Style.textSubtitle

        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: box.delegateModel
            currentIndex: box.highlightedIndex
            highlightMoveDuration: 0
            ScrollIndicator.vertical: ScrollIndicator {}
        }

        background: Rectangle {
            radius: 2
            color: Style.comboBGColor
            border.color: Style.comboBorderColor
        }
    }
}
