import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvolo 1.0

// The file dialog's format box: the name filters as they read, the current one whole or elided with the
// whole name in a tool tip, the open list the window's combo box list (ComboListPopup). Tab brings
// the keys here, Up and Down change the format, Space or Alt+Down open the list. A click opens the list
// and leaves the keys where they were, so a name typed after a pick goes to the name field. Return on the
// closed box accepts the dialog.
ComboBox {
    id: formatBox

    // The filters as they read, one a row.
    property var labels: []

    signal returnPressed()

    objectName: "fileDialogFormatBox"
    model: labels
    focusPolicy: Qt.TabFocus
    font.family: roboto_regular.font.family
    font.pixelSize: 13
    // The whole name at hand when the box cuts it.
    ToolTip.visible: hovered && labelMetrics.advanceWidth(displayText) > width - 12 - indicator.width - spacing
    ToolTip.delay: 600
    ToolTip.text: displayText
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Down && (event.modifiers & Qt.AltModifier) && !popup.visible) {
            popup.open()
            event.accepted = true
        } else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && !popup.visible) {
            returnPressed()
            event.accepted = true
        }
    }

    FontMetrics {
        id: labelMetrics

        font: formatBox.font
    }

    // The box shows where the keys are: a Tab here draws the accent around it.
    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 40
        radius: 4
        color: formatBox.hovered || formatBox.pressed ? Style.comboBGHoverColor : Style.comboBGColor
        border.color: formatBox.activeFocus ? Style.accentColor : Style.comboBorderColor
        border.width: formatBox.activeFocus ? 2 : 1
    }

    contentItem: Label {
        leftPadding: 12
        rightPadding: formatBox.indicator.width + formatBox.spacing
        text: formatBox.displayText
        font: formatBox.font
        color: Style.textColor
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    delegate: ComboListEntry {
        required property int index
        required property string modelData

        objectName: "fileDialogFormatEntry"
        text: modelData
        font: formatBox.font
        current: formatBox.currentIndex === index
        highlighted: formatBox.highlightedIndex === index
    }

    popup: ComboListPopup {
        box: formatBox
        listName: "fileDialogFormatList"
        y: formatBox.height
    }
}
