import QtQuick
import QtQuick.Controls
import Tarvolo 1.0

// A tab of the preferences dialog: the panel's top colour while current, its bottom colour otherwise.
TabButton {
    id: tab
    background: Rectangle {
        color: tab.checked ? Style.panelTopColor : Style.panelBottomColor
        opacity: tab.enabled ? 1 : 0.3
    }
}
