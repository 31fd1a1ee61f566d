import QtQuick

// The main window's root as the components see it: its size, the edition flag and the fonts.
Rectangle {
    width: 800
    height: 600
    color: "#000000"
    property bool hasUnwrapper: false
}
