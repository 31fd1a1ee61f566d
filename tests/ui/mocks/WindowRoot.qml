import QtQuick

// The main window's root as the components see it: its size, the edition flag and the scene list that
// the shell publishes (a plain list here).
Rectangle {
    width: 800
    height: 600
    color: "#000000"
    property bool hasUnwrapper: false
    property var scenesModel: []
}
