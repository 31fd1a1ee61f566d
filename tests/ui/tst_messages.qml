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

    // The panel's parent: the window's size, changed by the tests that need another.
    Item { id: host; width: root.width; height: root.height }
    property var message_panel: null

    Text {
        id: plainReference
        textFormat: Text.PlainText
        font.family: roboto_medium.font.family
        font.weight: roboto_medium.font.weight
        font.pixelSize: 14
    }

    Text {
        id: wrappedReference
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: plainReference.font
    }

    // What a pack says in a scene too large for its texture: longer than any panel is wide.
    readonly property string longMessage: "The packed charts of 12 objects do not fit at the chosen resolution and "
        + "padding: their islands would overlap in 3 places. Lower the padding, allow rotations or raise the texture size."
    readonly property string longPath: "Scene exported to: /home/artist/projects/" + "very_long_folder_name_".repeat(6)
        + "/rock.glb"

    function panel() { return message_panel }
    function childrenOf(item) { return Array.prototype.slice.call(item.children) }
    function elements() {
        return childrenOf(panel()).filter(child => child.severity !== undefined)
    }
    function texts() { return panel().messages.map(element => element.message) }
    function targets() { return panel().messages.map(element => element.targetY) }
    function textOf(element) { return element.children[element.children.length - 1] }
    function logged(prefix) {
        return renderer.callsNamed("log").map(call => call.args[0]).filter(text => text.startsWith(prefix))
    }

    TestCase {
        name: "MessagePanel"
        when: windowShown

        function settle() {
            for (const element of panel().messages)
                tryCompare(element, "y", element.targetY, 1500)
        }
        // The live messages lie on each other without gaps or overlaps, the newest on the panel's bottom edge,
        // and the panel is as high as they are.
        function verifyStacked() {
            const live = panel().messages
            let bottom = panel().height
            for (let i = live.length - 1; i >= 0; --i) {
                compare(live[i].targetY + live[i].height, bottom, "message " + i)
                bottom = live[i].targetY
            }
            compare(bottom, 0, "the panel holds its messages exactly")
        }
        // The whole text is laid out inside its message: nothing cut, nothing past an edge.
        function verifyWhole(element) {
            const text = textOf(element)
            verify(!text.truncated, "truncated: " + text.text)
            verify(text.contentWidth <= text.width, text.contentWidth + " > " + text.width)
            verify(text.x + text.width <= element.width, "past the right edge")
            verify(text.y >= 0 && text.y + text.contentHeight <= element.height,
                   text.contentHeight + " high in a message of " + element.height)
        }

        function init() {
            host.width = root.width
            host.height = root.height
            message_panel = createTemporaryObject(Qt.createComponent("qrc:/Tarvolo/ui/MessagePanel.qml"), host)
            renderer.clear()
            beneath.presses = 0
        }

        // Right of the tool bar (84 px from the window's left edge) and 20 px above its bottom edge; as wide as
        // the room left of the pack panel (which the window shows 496 px from its right edge) leaves with 16 px
        // to spare, within 200 and 500 px.
        function test_placement_data() {
            return [
                { tag: "wide window", width: 1400, panelWidth: 500 },
                { tag: "default window", width: 1024, panelWidth: 428 },
                { tag: "small window", width: 900, panelWidth: 304 },
                { tag: "tiny window", width: 600, panelWidth: 200 },
            ]
        }

        function test_placement(data) {
            host.width = data.width
            host.height = 600
            compare([panel().x, panel().y, panel().width, panel().height], [84, 580, data.panelWidth, 0])
            compare(panel().messages, [])
        }

        function test_fiveMessagesKeepTheNewestFour() {
            for (const text of ["one", "two", "three", "four"]) {
                panel().addMessage(1, text)
                wait(100)
            }
            compare(targets(), [0, 24, 48, 72])
            compare([panel().y, panel().height], [root.height - 20 - 96, 96])
            const first = panel().messages[0]
            settle()
            const firstY = first.y
            panel().addMessage(0, "five")
            compare(texts(), ["two", "three", "four", "five"])
            compare(targets(), [0, 24, 48, 72])
            compare(first.targetY, -24)
            wait(250)
            verify(first.y < firstY && first.y > -24, "moving away: " + first.y)
            verify(first.opacity < 1 && first.opacity > 0, "fading out: " + first.opacity)
            settle()
            tryVerify(() => elements().every(element => element.message !== "one"), 1500, "destroyed after its fade")
            compare(logged("Discarding old message: "), ["Discarding old message: one"])
            compare(logged("Adding to MessagePanel: ").length, 5)
        }

        function test_fastMessagesLandOnWholeRows() {
            for (let i = 0; i < 6; ++i)
                panel().addMessage(3, "m" + i)
            compare(texts(), ["m2", "m3", "m4", "m5"])
            settle()
            compare(panel().messages.map(element => element.y), [0, 24, 48, 72])
            tryCompare(panel().messages[3], "opacity", 1, 1500)
        }

        // A message longer than the panel is wide wraps within it (a path without blanks anywhere), and the
        // message is as high as its lines; in the window's default size and in a small one.
        function test_longMessagesWrapWithinThePanel_data() {
            return [
                { tag: "default window, words", width: 1024, text: longMessage },
                { tag: "small window, words", width: 900, text: longMessage },
                { tag: "small window, a path", width: 900, text: longPath },
            ]
        }

        function test_longMessagesWrapWithinThePanel(data) {
            host.width = data.width
            panel().addMessage(0, data.text)
            const element = panel().messages[0]
            const text = textOf(element)
            plainReference.text = data.text
            verify(plainReference.contentWidth > panel().width, "the text is longer than the panel is wide")
            verify(text.lineCount >= 2, "lines: " + text.lineCount)
            verifyWhole(element)
            compare(element.width, panel().width)
            const lineHeight = text.contentHeight / text.lineCount
            compare(element.height, Math.ceil(24 + (text.lineCount - 1) * lineHeight))
            verifyStacked()
            settle()
            compare(element.y, 0)
            // The icon stays on the first line's row.
            const icon = childrenOf(element).find(child => child.sourceSize !== undefined)
            compare(icon.y, 4)
        }

        // Messages of different heights: each rises by the height of the newer one, none overlaps another.
        function test_messagesOfManyLinesStack() {
            host.width = 900
            panel().addMessage(1, "one")
            panel().addMessage(0, longMessage)
            panel().addMessage(3, "three")
            verifyStacked()
            const tall = panel().messages[1]
            verify(tall.height > 24)
            compare(panel().height, 48 + tall.height)
            panel().addMessage(1, "four")
            panel().addMessage(1, "five")
            compare(texts(), [longMessage, "three", "four", "five"])
            verifyStacked()
            settle()
            // In the window: the panel's height changes, its bottom edge stays.
            const tallTarget = panel().y + tall.targetY
            panel().addMessage(1, "six")
            compare(panel().y + tall.targetY, tallTarget - 24, "the leaving message rises by the newcomer's height")
            compare(texts(), ["three", "four", "five", "six"])
            verifyStacked()
            compare(panel().height, 96)
        }

        // A narrower window rewraps the messages, and the stack follows their new heights.
        function test_aNarrowerWindowRewraps() {
            host.width = 1400
            panel().addMessage(0, longMessage)
            panel().addMessage(1, "short")
            settle()
            const element = panel().messages[0]
            const wideLines = textOf(element).lineCount
            host.width = 900
            verify(textOf(element).lineCount > wideLines, textOf(element).lineCount + " lines")
            verifyWhole(element)
            verifyStacked()
            settle()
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
                const text = textOf(element)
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
            const text = textOf(element)
            const shadow = element.children[element.children.length - 2]
            compare(text.text, markup)
            wrappedReference.width = text.width
            wrappedReference.text = markup
            compare([text.contentWidth, text.lineCount], [wrappedReference.contentWidth, wrappedReference.lineCount])
            compare([text.textFormat, shadow.textFormat], [Text.PlainText, Text.PlainText])
            compare([shadow.x - text.x, shadow.y - text.y], [1, 1])
            // The shadow wraps as the text does.
            compare([shadow.width, shadow.lineCount], [text.width, text.lineCount])
        }

        function test_emptyTextShowsTheIconAlone() {
            panel().addMessage(1, "")
            compare(texts(), [""])
            verify(panel().messages[0].children[0].visible)
        }

        function test_clicksPassThrough() {
            panel().addMessage(0, "click me")
            const element = panel().messages[0]
            tryCompare(element, "y", 0, 1500)
            mouseClick(element, 40, 12)
            compare(beneath.presses, 1)
        }
    }
}
