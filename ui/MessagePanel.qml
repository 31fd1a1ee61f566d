import QtQuick
import Tarvolo 1.0

// The user's notifications as a stack of messages in the lower left corner: a new message enters at the
// bottom and pushes the others up by its own height; the fifth sends the oldest away. Nothing expires by
// time. A message wraps within the panel, which grows upward with its messages; so that nothing covers a
// message, the panel starts right of the tool bar at the window's left edge (8 + 64 px) and ends 16 px before
// the pack panel, which the window shows 496 px from its right edge.
Rectangle {
    id: panelRoot

    // The live message elements, oldest first; at most four.
    property var messages: []
    readonly property int maxMessages: 4
    readonly property int widestWidth: 500
    // In a window too small for both, the messages stay readable and may lie over the pack panel.
    readonly property int narrowestWidth: 200
    readonly property int packPanelInset: 496 + 16

    function addMessage(new_sev, new_msg) {
        renderer.log("Adding to MessagePanel: " + new_msg)
        const component = Qt.createComponent("MessagePanelElement.qml")
        if (component.status !== Component.Ready) {
            renderer.log("Cannot create a message: " + component.errorString())
            return
        }
        // Starts just below the panel; the rise into the stack is animated.
        const element = component.createObject(panelRoot, { severity: new_sev, message: new_msg })
        if (!element) {
            renderer.log("Cannot create a message: " + new_msg)
            return
        }
        if (messages.length === maxMessages) {
            // Rises by the newcomer's height, as the others do, while it fades out.
            const oldest = messages[0]
            messages = messages.slice(1)
            oldest.heightChanged.disconnect(panelRoot.stack)
            oldest.lift = oldest.lift + element.height
            oldest.remove()
        }
        messages = messages.concat([element])
        element.heightChanged.connect(panelRoot.stack)
        stack()
    }

    // Every live message sits on the newer ones, and the panel is as high as they are together. Called again
    // whenever a message's height changes (a new width rewraps its text).
    function stack() {
        let lift = 0
        for (let i = messages.length - 1; i >= 0; --i) {
            messages[i].lift = lift
            lift += messages[i].height
        }
        height = lift
    }

    width: parent ? Math.max(narrowestWidth, Math.min(widestWidth, parent.width - anchors.leftMargin - packPanelInset))
                  : widestWidth
    height: 0
    anchors.left: parent ? parent.left : undefined
    anchors.leftMargin: 84
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.bottomMargin: 20
    color: "#00000000"
}
