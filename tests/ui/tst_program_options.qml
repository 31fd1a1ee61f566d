import QtQuick
import QtTest
import Tarvolo 1.0
import QuennixTest
import "mocks"

WindowRoot {
    id: root
    width: 1000
    height: 800

    RendererMock {
        id: renderer
        storedOptions: ({ theme: 0, navigationPreset: 1, updateCheck: 1, quickSaveFormat: 0, hkOpenFile: 0x0400004f,
                          navigationNames: ["Orbit", "Turntable"], quickExportNames: ["Auto-select", "OBJ"] })
        aboutString: "<h1>Maker</h1><p><a href=\"https://maker.example/\">Web</a> and "
                     + "<a href=\"mailto:team@maker.example\">mail</a></p>" + "<p>Paragraph</p>".repeat(80)
    }
    FontLoader { id: roboto_medium; source: "qrc:/Tarvolo/assets/fonts/Roboto-Medium.ttf" }
    FontLoader { id: roboto_regular; source: "qrc:/Tarvolo/assets/fonts/Roboto-Regular.ttf" }

    // The viewport beneath: counts the presses that reach it.
    MouseArea {
        id: viewport
        property int presses: 0
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onPressed: presses++
    }
    ProgramOptions { id: dialog }

    TestCase {
        name: "ProgramOptions"
        when: windowShown

        function tabBar() { return findChild(dialog, "tabBar") }
        function rows() { return findChild(dialog, "hotkeyArea").hotkeyElements }

        function init() {
            tabBar().currentIndex = 0
            dialog.display()
            viewport.presses = 0
            OpenedUrls.clear()
        }
        function cleanup() {
            if (dialog.visible)
                dialog.hide()
        }

        // The close icon lights up under the pointer, in the theme in force: a theme switch after a hover
        // changes it too.
        function test_closeIconFollowsHoverAndTheme() {
            const icon = findChild(dialog, "closeicon")
            compare(String(icon.source), String(Style.closeButtonDark))
            mouseMove(icon, icon.width / 2, icon.height / 2)
            tryCompare(icon, "source", Style.closeButtonLight)
            mouseMove(dialog, 20, dialog.height / 2)
            tryCompare(icon, "source", Style.closeButtonDark)
            Style.setTheme(1)
            try {
                compare(String(icon.source), String(Style.closeButtonDark))
                verify(String(icon.source) !== String(Style.themes[0].closeButtonDark), "the light theme's icon")
                mouseMove(icon, icon.width / 2, icon.height / 2)
                tryCompare(icon, "source", Style.closeButtonLight)
            } finally {
                mouseMove(dialog, 20, dialog.height / 2)
                Style.setTheme(0)
            }
        }

        // The tab survives closing; opening again rebuilds the rows without duplicates.
        function test_displayAndHide() {
            verify(dialog.visible)
            compare(rows().length, 16)
            dialog.display()
            compare(rows().length, 16)
            tabBar().currentIndex = 1
            mouseClick(findChild(dialog, "closeicon"))
            verify(!dialog.visible)
            compare(rows().length, 0)
            dialog.display()
            compare(tabBar().currentIndex, 1)
        }

        // Left presses beside the panel stop at the dialog; other buttons reach the viewport.
        function test_dropShadowBelowTheDialog() {
            root.color = "#ffffff"
            waitForRendering(root)
            const image = grabImage(root)
            root.color = "#000000"
            const grey = (x, y) => image.pixel(x, y).r * 255
            compare(grey(40, 40), 255)
            verify(grey(500, 700 + 3) < 200, "below the dialog: " + grey(500, 703))
            verify(grey(500, 100 - 4) > grey(500, 703), "the shadow falls downwards")
        }

        function test_shieldsLeftButtonOnly() {
            mouseClick(dialog, 20, 20)
            verify(dialog.visible)
            compare(viewport.presses, 0)
            mousePress(dialog, 20, 20, Qt.RightButton)
            mouseRelease(dialog, 20, 20, Qt.RightButton)
            compare(viewport.presses, 1)
        }

        // Closing or switching tabs during a capture stores nothing; keys reach the window after reopening.
        function test_captureEndsWithDialog_data() {
            return [
                { tag: "closed", end: () => mouseClick(findChild(dialog, "closeicon")) },
                { tag: "about tab", end: () => { tabBar().currentIndex = 1 } },
            ]
        }
        function test_captureEndsWithDialog(data) {
            const button = findChild(rows()[1], "toggleButton")
            mouseClick(button)
            verify(button.checked)
            data.end()
            if (dialog.visible)
                verify(!button.checked)
            keyPress(Qt.Key_J)
            keyRelease(Qt.Key_J)
            compare(renderer.callsNamed("setOption"), [])
            // Reopened, every row is idle and shows the stored value.
            dialog.display()
            verify(rows().every(row => !findChild(row, "toggleButton").checked))
            compare(findChild(rows()[0], "toggleButton").text, "CTRL + O")
        }

        function test_aboutPage() {
            tabBar().currentIndex = 1
            const about = findChild(dialog, "aboutTab")
            compare(findChild(about, "versionRegion").text, "Version 1.2.0 (with connect interface 1.0.0)")
            const text = findChild(about, "textRegion")
            compare(text.textFormat, Text.RichText)
            verify(text.text.includes("Maker"))
            // The links go to the system's handler; the dialog stays open.
            text.linkActivated("https://maker.example/")
            text.linkActivated("mailto:team@maker.example")
            compare(OpenedUrls.urls, ["https://maker.example/", "mailto:team@maker.example"])
            verify(dialog.visible)
            const area = findChild(about, "flickableArea")
            verify(area.contentHeight > area.height)
            compare(area.contentWidth, area.width - 8)
            compare(area.contentX, 0)
            // The buttons open the build's addresses.
            mouseClick(findChild(about, "homepageButton"))
            mouseClick(findChild(about, "documentationButton"))
            compare(OpenedUrls.urls.slice(2), [AppLinks.packerSite, AppLinks.documentationSite])
            verify(AppLinks.packerSite.startsWith("https://"))
        }
    }
}
