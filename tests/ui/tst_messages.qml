import QtQuick
import QtTest
import Tarvolo 1.0
import "mocks"

WindowRoot {
    id: root

    WorkbenchRendererMock { id: renderer }
    SettingsGuiMock { id: settingsGui }
    SignalingMock { id: signaling }
    UVChannelListMock { id: uvChannelList }
    PanelMock { id: dashboard }
    PanelMock { id: loaderOverlay }
    PanelMock { id: unwrapMenu }
    PanelMock { id: initLogo }
    FontLoader { id: roboto_medium; source: "qrc:/Tarvolo/assets/fonts/Roboto-Medium.ttf" }
    FontLoader { id: roboto_regular; source: "qrc:/Tarvolo/assets/fonts/Roboto-Regular.ttf" }

    // What lies beneath the panel.
    MouseArea {
        id: beneath
        anchors.fill: parent
        property int presses: 0
        onPressed: presses++
    }

    Item { id: host; anchors.fill: parent }
    property var message_panel: null

    Text {
        id: plainReference
        textFormat: Text.PlainText
        font.family: roboto_medium.font.family
        font.weight: roboto_medium.font.weight
        font.pixelSize: 14
    }

    function panel() { return message_panel }
    function childrenOf(item) { return Array.prototype.slice.call(item.children) }
    function elements() {
        return childrenOf(panel()).filter(child => child.severity !== undefined)
    }
    function texts() { return panel().messages.map(element => element.message) }
    function targets() { return panel().messages.map(element => element.targetY) }
    function logged(prefix) {
        return renderer.callsNamed("log").map(call => call.args[0]).filter(text => text.startsWith(prefix))
    }

    TestCase {
        name: "MessagePanel"
        when: windowShown

        function init() {
            message_panel = createTemporaryObject(Qt.createComponent("qrc:/Tarvolo/ui/MessagePanel.qml"), host)
            renderer.clear()
            beneath.presses = 0
        }

        function test_placement() {
            compare([panel().x, panel().y, panel().width, panel().height], [20, 480, 500, 100])
            compare(panel().messages, [])
        }

        function test_fiveMessagesKeepTheNewestFour() {
            for (const text of ["one", "two", "three", "four"]) {
                panel().addMessage(1, text)
                wait(100)
            }
            compare(targets(), [4, 28, 52, 76])
            const first = panel().messages[0]
            const firstY = first.y
            panel().addMessage(0, "five")
            compare(texts(), ["two", "three", "four", "five"])
            compare(targets(), [4, 28, 52, 76])
            compare(first.targetY, -20)
            wait(250)
            verify(first.y < firstY && first.y > -20, "moving away: " + first.y)
            verify(first.opacity < 1 && first.opacity > 0, "fading out: " + first.opacity)
            for (const element of panel().messages)
                tryCompare(element, "y", element.targetY, 1500)
            tryVerify(() => elements().every(element => element.message !== "one"), 1500, "destroyed after its fade")
            compare(logged("Discarding old message: "), ["Discarding old message: one"])
            compare(logged("Adding to MessagePanel: ").length, 5)
        }

        function test_fastMessagesLandOnWholeRows() {
            for (let i = 0; i < 6; ++i)
                panel().addMessage(3, "m" + i)
            compare(texts(), ["m2", "m3", "m4", "m5"])
            for (const element of panel().messages)
                tryCompare(element, "y", element.targetY, 1500)
            compare(panel().messages.map(element => element.y), [4, 28, 52, 76])
            tryCompare(panel().messages[3], "opacity", 1, 1500)
        }

        function test_severityLooks_data() {
            return [
                { tag: "error", severity: 0, colour: () => Style.messageError, icon: "info_error_default.svg" },
                { tag: "success", severity: 1, colour: () => Style.messageSuccess, icon: "info_success_default.svg" },
                { tag: "update", severity: 2, colour: () => Style.messageUpdate, icon: "info_update_default.svg" },
                { tag: "warning", severity: 3, colour: () => Style.messageWarning, icon: "info_warning_default.svg" },
                { tag: "unknown", severity: 4, colour: () => "#ff808080", icon: "sort_dark.svg" },
                { tag: "default", severity: -1, colour: () => "#ff808080", icon: "sort_dark.svg" },
            ]
        }

        function test_severityLooks(data) {
            for (const theme of [0, 1]) {
                Style.setTheme(theme)
                panel().addMessage(data.severity, "text")
                const element = panel().messages[panel().messages.length - 1]
                const icon = childrenOf(element).find(child => child.sourceSize !== undefined)
                const text = element.children[element.children.length - 1]
                verify(Qt.colorEqual(text.color, data.colour()), String(text.color))
                compare(String(icon.source).replace(/.*\//, ""), data.icon)
                tryCompare(icon, "status", Image.Ready)
                compare([icon.x, icon.width, icon.height, text.x], [4, 16, 16, 27])
            }
            Style.setTheme(0)
        }

        // Importer texts and file paths can hold markup: it shows as written.
        function test_textIsPlain() {
            const markup = "Cannot open file. <b>bad</b> <img src=\"../assets/icons/tile_dark.svg\" width=\"300\"> a&amp;b"
            panel().addMessage(0, markup)
            const element = panel().messages[0]
            const text = element.children[element.children.length - 1]
            const shadow = element.children[element.children.length - 2]
            compare(text.text, markup)
            plainReference.text = markup
            compare(text.contentWidth, plainReference.contentWidth)
            compare([text.textFormat, shadow.textFormat], [Text.PlainText, Text.PlainText])
            compare([shadow.x - text.x, shadow.y - text.y], [1, 1])
        }

        function test_emptyTextShowsTheIconAlone() {
            panel().addMessage(1, "")
            compare(texts(), [""])
            verify(panel().messages[0].children[0].visible)
        }

        function test_clicksPassThrough() {
            panel().addMessage(0, "click me")
            const element = panel().messages[0]
            tryCompare(element, "y", 76, 1500)
            mouseClick(element, 40, 12)
            compare(beneath.presses, 1)
        }
    }
}
