import QtQuick
import Tarvolo 1.0

// The main window's content: the viewport filling it. The start-up hands the initial size to the root.
Item {
    id: root

    Renderer {
        id: renderer
        objectName: "renderer"
        anchors.fill: parent
    }
}
