import QtQuick
import Tarvolo 1.0

// One message of the message panel: severity icon and text, fading in on creation and out on remove(),
// after which it destroys itself. Takes no input: clicks reach whatever lies beneath.
Rectangle {
    id: panelElementRoot

    property string message: ""
    property int severity: -1
    // Follows y until creation completes, then one row up from there.
    property int targetY: y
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
    height: 24
    color: "#00000000"
    opacity: 0

    Component.onCompleted: {
        targetY = y - height
        created = true
        fadeIn.start()
    }

    Behavior on y {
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
        anchors.verticalCenter: parent.verticalCenter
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
        text: messageElement.text
        textFormat: Text.PlainText
        font: messageElement.font
        color: Style.shadowColorMessages
    }

    Text {
        id: messageElement

        anchors.left: statusIcon.right
        anchors.leftMargin: 7
        anchors.verticalCenter: parent.verticalCenter
        text: panelElementRoot.message
        textFormat: Text.PlainText
        color: panelElementRoot.getColor()
        font.family: roboto_medium.font.family
        font.weight: roboto_medium.font.weight
        font.pixelSize: 14
    }
}
