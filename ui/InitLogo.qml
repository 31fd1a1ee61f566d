import QtQuick
import Tarvolo 1.0

// The start backdrop: the drag-and-drop graphic in the middle of the window while no scene is active.
// Takes no input, so the viewport beneath still sees the double click that opens a file.
Rectangle {
    anchors.fill: parent
    color: "#00000000"

    Image {
        id: initLogoImg

        anchors.centerIn: parent
        width: parent.height * 0.66
        height: width
        sourceSize.width: width
        sourceSize.height: height
        fillMode: Image.PreserveAspectFit
        mipmap: true
        source: Style.dragAndDrop
    }
}
