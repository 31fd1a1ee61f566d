import QtQuick
import Tarvolo 1.0

// The user's notifications as a stack of one-line messages in the lower left corner: a new message enters at
// the bottom and pushes the others up one row; the fifth push sends the oldest away. Nothing expires by time.
Rectangle {
    id: panelRoot

    // The live message elements, oldest first; at most four.
    property var messages: []

    function addMessage(new_sev, new_msg) {
        renderer.log("Adding to MessagePanel: " + new_msg)
        shiftElements()
        const component = Qt.createComponent("MessagePanelElement.qml")
        if (component.status !== Component.Ready) {
            renderer.log("Cannot create a message: " + component.errorString())
            return
        }
        // Starts just below the panel; the move to the bottom row is animated.
        const element = component.createObject(panelRoot, { severity: new_sev, message: new_msg, y: height })
        if (!element) {
            renderer.log("Cannot create a message: " + new_msg)
            return
        }
        element.y = height - element.height
        messages = messages.concat([element])
    }

    // Targets come from the last target, not from the animated position, so fast messages land on whole rows.
    function shiftElements() {
        for (let i = messages.length - 1; i >= 0; --i) {
            const element = messages[i]
            element.targetY = element.targetY - element.height
            element.y = element.targetY
        }
        if (messages.length > 0 && messages[0].targetY < 0) {
            messages[0].remove()
            messages = messages.slice(1)
        }
    }

    width: 500
    height: 100
    anchors.left: parent.left
    anchors.leftMargin: 20
    anchors.bottom: parent.bottom
    anchors.bottomMargin: 20
    color: "#00000000"
}
