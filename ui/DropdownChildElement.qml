import QtQuick

// One entry of an open Dropdown list: taller with its label, with a larger icon without it.
DropdownElement {
    property bool hasLabel: false

    height: hasLabel ? 44 : 40
    iconSize: hasLabel ? 16 : 24
    showLabel: hasLabel
}
