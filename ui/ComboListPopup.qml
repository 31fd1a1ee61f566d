import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvolo 1.0

// The open list of a combo box whose entries are ComboListEntry items in the box's font. It lives in the
// window's overlay and takes no theme from the box: it is drawn in the theme in force. It is as wide as
// its widest entry (measured in bold, as the current one is drawn), so that no name is cut, and kept
// inside the window. It opens and closes at once, so that a second Escape right after the first reaches
// what lies beneath.
Popup {
    id: listPopup

    required property ComboBox box
    // The object name of the list, for whoever looks for it.
    property string listName: ""
    readonly property int entryPadding: 16
    readonly property real widestEntry: {
        let widest = 0
        for (let i = 0; i < box.count; ++i)
            widest = Math.max(widest, entryMetrics.advanceWidth(box.textAt(i)))
        return Math.ceil(widest)
    }
    readonly property FontMetrics entryMetrics: FontMetrics {
        font.family: listPopup.box.font.family
        font.pixelSize: listPopup.box.font.pixelSize
        font.bold: true
    }

    width: Math.max(box.width, widestEntry + 2 * entryPadding + leftPadding + rightPadding)
    height: Math.min(contentItem.implicitHeight + topPadding + bottomPadding,
                     box.Window.height - topMargin - bottomMargin)
    padding: 0
    margins: 12
    enter: null
    exit: null
    Material.theme: Style.materialBase
    Material.accent: Style.accentColor

    contentItem: ListView {
        objectName: listPopup.listName
        clip: true
        implicitHeight: contentHeight
        model: listPopup.visible ? listPopup.box.delegateModel : null
        currentIndex: listPopup.box.highlightedIndex
        highlightMoveDuration: 0
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator {}
    }
    background: Rectangle {
        radius: 4
        color: Style.comboBGColor
        border.color: Style.comboBorderColor
    }
}
