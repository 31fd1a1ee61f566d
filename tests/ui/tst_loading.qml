import QtQuick
import QtQuick.Controls
import QtTest
import Tarvolo 1.0
import QuennixTest
import "mocks"

// The start backdrop, the drop zone and the loading overlay, stacked as the window stacks them.
WindowRoot {
    id: root

    WorkbenchRendererMock { id: renderer }
    SettingsGuiMock { id: settingsGui }
    SignalingMock { id: signaling }
    UVChannelListMock { id: uvChannelList }
    PanelMock { id: message_panel }
    PanelMock { id: dashboard }
    PanelMock { id: unwrapMenu }
    FontLoader { id: roboto_medium; source: "qrc:/Tarvolo/assets/fonts/Roboto-Medium.ttf" }
    FontLoader { id: roboto_regular; source: "qrc:/Tarvolo/assets/fonts/Roboto-Regular.ttf" }

    // The viewport beneath everything.
    MouseArea {
        id: viewport
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        property int presses: 0
        onPressed: presses++
    }
    Dropzone { id: dropzone }
    InitLogo { id: initLogo }
    UVChannelTileMock { id: tile; x: 700; y: 500; channel: 2 }
    LoaderOverlay { id: loaderOverlay }

    // A drop as the platform hands it over: its URL list and its text.
    function fakeDrop(urls, text) {
        return { hasUrls: urls.length > 0, urls: urls, text: text, accepted: false, accept() { this.accepted = true } }
    }

    TestCase {
        name: "Loading"
        when: windowShown

        function init() {
            loaderOverlay.running = false
            renderer.clear()
            viewport.presses = 0
            root.height = 600
        }

        function test_dropLoadsTheFirstUrl_data() {
            return [
                { tag: "one file", urls: ["file:///tmp/model.obj"], text: "file:///tmp/model.obj",
                  loaded: "file:///tmp/model.obj" },
                { tag: "text is a plain path", urls: ["file:///home/u/a%20b%23c.fbx"], text: "/home/u/a b#c.fbx",
                  loaded: "file:///home/u/a%20b%23c.fbx" },
                { tag: "several files", urls: ["file:///tmp/one.obj", "file:///tmp/two.obj"],
                  text: "file:///tmp/one.obj\r\nfile:///tmp/two.obj\r\n", loaded: "file:///tmp/one.obj" },
                { tag: "no text", urls: ["file:///tmp/model.glb"], text: "", loaded: "file:///tmp/model.glb" },
                { tag: "text without URLs", urls: [], text: "/tmp/model.obj", loaded: null },
            ]
        }

        function test_dropLoadsTheFirstUrl(data) {
            const drop = fakeDrop(data.urls.map(url => Qt.url(url)), data.text)
            dropzone.loadDrop(drop)
            const loads = renderer.callsNamed("fileDropped").map(call => String(call.args[0]))
            compare(loads, data.loaded ? [String(Qt.url(data.loaded))] : [])
            compare(drop.accepted, data.loaded !== null)
            compare(loaderOverlay.running, data.loaded !== null)
        }

        function test_dragFromInsideIsIgnored() {
            compare(tile.dropOn(root, 300, 300), Qt.IgnoreAction)
            compare(renderer.callsNamed("fileDropped"), [])
            verify(!loaderOverlay.running)
        }

        function test_overlayBlocksPointerNotKeys() {
            verify(!loaderOverlay.visible)
            mouseClick(root, 100, 100)
            compare(viewport.presses, 1, "the backdrop lets clicks through")
            loaderOverlay.running = true
            verify(loaderOverlay.visible)
            const busy = loaderOverlay.children[1]
            verify(busy.running)
            compare([busy.x + busy.width / 2, busy.y + busy.height / 2], [400, 300])
            verify(Qt.colorEqual(loaderOverlay.color, "#80000000"))
            mouseClick(root, 100, 100)
            compare(viewport.presses, 1)
            verify(!loaderOverlay.activeFocus && !loaderOverlay.children[0].activeFocus)
            // A further file can still be dropped while the overlay shows.
            dropzone.loadDrop(fakeDrop([Qt.url("file:///tmp/second.obj")], ""))
            compare(renderer.callsNamed("fileDropped").length, 1)
            loaderOverlay.running = false
            verify(!loaderOverlay.visible && !busy.running)
        }

        // Hover follows the display's own pointer, which synthesized moves cannot drive reliably.
        function test_overlayTakesTheHover() {
            if (!SystemPointer.available())
                skip("needs xdotool and an X server")
            const moveTo = (x, y) => {
                const point = root.mapToGlobal(x, y)
                verify(SystemPointer.play(["mousemove", String(Math.round(point.x)), String(Math.round(point.y))]))
            }
            // On a loaded machine a pointer move can reach the window late or be merged away: the pointer is
            // moved again by a pixel until the hover shows, for up to ten seconds.
            const hoverAt = (x, y, shown, message) => {
                for (let attempt = 0; attempt < 20 && !shown(); ++attempt) {
                    moveTo(x + attempt % 2, y)
                    for (let poll = 0; poll < 10 && !shown(); ++poll)
                        wait(50)
                }
                verify(shown(), message)
            }
            // Clicks synthesized by earlier tests leave a hover behind that no real pointer made: the pointer
            // leaves the window first, which clears every hover.
            hoverAt(-40, -40, () => !viewport.containsMouse, "the pointer left the window")
            hoverAt(150, 150, () => viewport.containsMouse, "the backdrop lets hover through")
            loaderOverlay.running = true
            hoverAt(250, 250, () => loaderOverlay.children[0].containsMouse, "the overlay has the pointer")
            hoverAt(250, 250, () => !viewport.containsMouse, "the viewport lost the hover")
            loaderOverlay.running = false
            tryVerify(() => viewport.containsMouse, 10000, "the viewport has the hover back")
            SystemPointer.play(["mousemove", "0", "0"])
        }

        function test_backdropSizeAndTheme() {
            const image = initLogo.children[0]
            verify(initLogo.visible)
            compare([image.width, image.height], [396, 396])
            compare([image.x + image.width / 2, image.y + image.height / 2], [400, 300])
            tryCompare(image, "status", Image.Ready)
            compare(String(image.source).replace(/.*\//, ""), "dragdrop_dark.svg")
            Style.setTheme(1)
            compare(String(image.source).replace(/.*\//, ""), "dragdrop_light.svg")
            Style.setTheme(0)
            root.height = 500
            compare([image.width, image.y + image.height / 2], [330, 250])
        }
    }
}
