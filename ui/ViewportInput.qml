import QtQuick

// Mouse, wheel and two-finger touch over the viewport, handed to the viewport item `renderer` as button codes,
// whole-pixel positions and modifier flags; navigation and picking happen in the core. Lies inside the
// viewport item, beneath every panel, so it gets only what no panel takes.
Item {
    id: viewportInput

    function buttonCode(button) {
        if (button === Qt.LeftButton)
            return root.leftMouseButton
        if (button === Qt.RightButton)
            return root.rightMouseButton
        return root.middleMouseButton
    }

    // The gesture's centre, or null unless the event carries exactly two points.
    function midpoint(touchPoints) {
        if (touchPoints.length !== 2)
            return null
        return Qt.point(Math.trunc((touchPoints[0].x + touchPoints[1].x) / 2),
                        Math.trunc((touchPoints[0].y + touchPoints[1].y) / 2))
    }

    anchors.fill: parent

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton | Qt.MiddleButton
        hoverEnabled: true
        onPressed: mouse => {
            // Takes the keys away from any text field of a panel.
            renderer.forceActiveFocus()
            renderer.mousePressed(viewportInput.buttonCode(mouse.button), Math.trunc(mouse.x), Math.trunc(mouse.y),
                                  mouse.modifiers)
        }
        onReleased: mouse => renderer.mouseReleased(viewportInput.buttonCode(mouse.button), mouse.modifiers)
        onPositionChanged: mouse => renderer.mouseMoved(Math.trunc(mouse.x), Math.trunc(mouse.y))
        onWheel: wheel => renderer.mouseWheel(wheel.angleDelta, wheel.pixelDelta)
        // Picking is a 3D view matter; the UV view only navigates.
        onClicked: mouse => {
            if (mouse.button === Qt.LeftButton && renderer.getActiveViewMode() === "geo")
                renderer.mouseClicked(root.leftMouseButton, mouse.modifiers)
        }
        onDoubleClicked: mouse => {
            // On the start backdrop a double-click asks for a file.
            if (mouse.button === Qt.LeftButton && initLogo.visible) {
                renderer.mouseReset()
                fileLoadDialog.open()
            } else if (mouse.button === Qt.RightButton) {
                renderer.mouseDoubleClicked(root.rightMouseButton)
            }
            renderer.mouseReset()
        }
    }

    MultiPointTouchArea {
        // The core holds the touch button down from the gesture's press to its release. Fingers that leave one
        // at a time never release two points at once, so the first finger to leave ends the gesture.
        property bool gestureDown: false

        function endGesture() {
            if (!gestureDown)
                return
            gestureDown = false
            renderer.mouseReleased(root.touchButton, root.currentModifiers)
        }

        anchors.fill: parent
        minimumTouchPoints: 2
        maximumTouchPoints: 2
        mouseEnabled: false
        onPressed: touchPoints => {
            const centre = viewportInput.midpoint(touchPoints)
            if (!centre)
                return
            gestureDown = true
            renderer.mousePressed(root.touchButton, centre.x, centre.y, root.currentModifiers)
        }
        onUpdated: touchPoints => {
            const centre = viewportInput.midpoint(touchPoints)
            if (centre)
                renderer.mouseMoved(centre.x, centre.y)
        }
        onReleased: endGesture()
        onCanceled: endGesture()
    }
}
