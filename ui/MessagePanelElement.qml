import QtQuick
import Tarvolo 1.0

// One message of the message panel: severity icon and text, fading in on creation and out on remove(),
// after which it destroys itself. The text wraps within the panel's width (a long path anywhere), and the
// message is as high as its lines: one line makes a row of 24 px with the icon in its middle, further lines
// add their height below. Takes no input: clicks reach whatever lies beneath.
Rectangle {
    id: panelElementRoot

    property string message: ""
    property int severity: -1
    // From the panel's bottom edge to this message's bottom edge, where the panel's stack puts it; until then
    // just below the panel. The message moves there in animDuration.
    property real lift: -height
    property real shownLift: lift
    // Where the message is moving to, in the panel's coordinates.
    readonly property real targetY: parent ? parent.height - height - lift : 0
    readonly property int rowHeight: 24
    readonly property real textLineHeight: messageElement.contentHeight / Math.max(1, messageElement.lineCount)
    readonly property int animDuration: 500
    property bool created: false

    function remove() {
        fadeIn.stop()
        fadeOut.start()
    }

    function getColor() {
        switch (severity) {
        case 0: return Style.messageError
        case 1: return Style.messageSuccess
        case 2: return Style.messageUpdate
        case 3: return Style.messageWarning
        default: return "#ff808080"
        }
    }

    function getIcon() {
        switch (severity) {
        case 0: return "../assets/icons/info_error_default.svg"
        case 1: return "../assets/icons/info_success_default.svg"
        case 2: return "../assets/icons/info_update_default.svg"
        case 3: return "../assets/icons/info_warning_default.svg"
        default: return "../assets/icons/sort_dark.svg"
        }
    }

    width: parent ? parent.width : 0
    height: Math.ceil(rowHeight + Math.max(0, messageElement.lineCount - 1) * textLineHeight)
    // Bound to the panel's bottom edge: the panel growing or shrinking does not move the message.
    y: parent ? parent.height - height - shownLift : 0
    color: "#00000000"
    opacity: 0

    Component.onCompleted: {
        created = true
        fadeIn.start()
    }

    Behavior on shownLift {
        enabled: panelElementRoot.created
        NumberAnimation { duration: panelElementRoot.animDuration }
    }

    NumberAnimation {
        id: fadeIn

        target: panelElementRoot
        property: "opacity"
        to: 1
        duration: panelElementRoot.animDuration
    }

    NumberAnimation {
        id: fadeOut

        target: panelElementRoot
        property: "opacity"
        to: 0
        duration: panelElementRoot.animDuration
        onFinished: {
            renderer.log("Discarding old message: " + panelElementRoot.message)
            panelElementRoot.destroy()
        }
    }

    Image {
        id: statusIcon

        x: 4
        y: (panelElementRoot.rowHeight - height) / 2
        width: 16
        height: 16
        sourceSize.width: 16
        sourceSize.height: 16
        fillMode: Image.PreserveAspectFit
        source: panelElementRoot.getIcon()
    }

    // A 1-px hard shadow under the text. Messages carry importer texts and file paths: always plain text,
    // never markup or images.
    Text {
        x: messageElement.x + 1
        y: messageElement.y + 1
        width: messageElement.width
        text: messageElement.text
        textFormat: Text.PlainText
        wrapMode: messageElement.wrapMode
        font: messageElement.font
        color: Style.shadowColorMessages
    }

    Text {
        id: messageElement

        x: statusIcon.x + statusIcon.width + 7
        // The first line in the middle of the icon's row.
        y: Math.round((panelElementRoot.rowHeight - panelElementRoot.textLineHeight) / 2)
        width: panelElementRoot.width - x - 4
        text: panelElementRoot.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: panelElementRoot.getColor()
        font.family: roboto_medium.font.family
        font.weight: roboto_medium.font.weight
        font.pixelSize: 14
    }
}
