import QtQuick
import QtQuick.Controls.Material
import QtTest
import Tarvolo 1.0
import "mocks"
import "ThemeTables.js" as Tables

WindowRoot {
    id: root

    RendererMock { id: renderer }
    SettingsGuiMock { id: settingsGui }
    SignalingMock { id: signaling }
    UVChannelListMock { id: uvChannelList }
    PanelMock { id: message_panel }
    PanelMock { id: dashboard }
    PanelMock { id: loaderOverlay }
    PanelMock { id: unwrapMenu }
    PanelMock { id: initLogo }
    FontLoader { id: roboto_medium; source: "qrc:/Tarvolo/assets/fonts/Roboto-Medium.ttf" }
    FontLoader { id: roboto_regular; source: "qrc:/Tarvolo/assets/fonts/Roboto-Regular.ttf" }

    // Every value Style re-exposes, read in one go.
    function snapshot() {
        const values = { materialBase: Style.materialBase }
        for (const row of Tables.colours)
            values[row[0]] = String(Style[row[0]])
        for (const row of Tables.paths)
            values[row[0]] = Style[row[0]]
        return values
    }

    function to8bit(channel) {
        return Math.round(channel * 255)
    }

    TestCase {
        name: "Style"

        function cleanup() {
            Style.setTheme(0)
        }

        function test_roleTablesCoverTheWholeTheme() {
            compare(Tables.colours.length, 67)
            compare(Tables.paths.length, 36)
        }

        function test_themeValues_data() {
            return [{ tag: "dark", index: 0, name: "Dark", material: Material.Dark },
                    { tag: "light", index: 1, name: "Light", material: Material.Light }]
        }

        function test_themeValues(data) {
            Style.setTheme(data.index)
            compare(Style.currentTheme, data.index)
            compare(Style.materialBase, data.material)
            compare(Style.themes[data.index].name, data.name)
            for (const row of Tables.colours)
                verify(Qt.colorEqual(Style[row[0]], row[1 + data.index]),
                       row[0] + " is " + Style[row[0]] + ", expected " + row[1 + data.index])
            for (const row of Tables.paths)
                compare(Style[row[0]], row[1 + data.index], row[0])
            compare(Style.name, "")
            verify(Style.hintsEnabled)
        }

        // One assignment switches every value, before setTheme returns; values a binding reads follow.
        function test_setThemeSwitchesEverythingAtOnce() {
            const dark = snapshot()
            let changes = 0
            const bound = Qt.binding(() => Style.accentColor)
            probe.color = bound
            Style.setTheme(1)
            const light = snapshot()
            for (const key in dark)
                if (dark[key] !== light[key])
                    ++changes
            // 54 colours, 33 paths (the drop-zone icons stay) and the Material variant change.
            compare(changes, 54 + 33 + 1)
            verify(Qt.colorEqual(probe.color, "#ff179de3"))
            compare(Style.iconStash, "../assets/icons/stash_dark_lt.svg")
            compare(Style.iconSwap, "../assets/icons/swap_light.svg")
        }

        function test_setThemeIgnoresIndicesThatNameNoTheme_data() {
            return [{ tag: "2", index: 2 }, { tag: "-1", index: -1 }, { tag: "100", index: 100 }]
        }

        function test_setThemeIgnoresIndicesThatNameNoTheme(data) {
            for (const start of [0, 1]) {
                Style.setTheme(start)
                const before = snapshot()
                Style.setTheme(data.index)
                compare(Style.currentTheme, start)
                compare(snapshot(), before)
            }
        }

        function test_nextThemeCycles() {
            Style.nextTheme()
            compare(Style.currentTheme, 1)
            Style.nextTheme()
            compare(Style.currentTheme, 0)
        }

        function test_themeNames() {
            compare(Style.getThemeNames(), ["Dark", "Light"])
            Style.setTheme(1)
            compare(Style.getThemeNames(), ["Dark", "Light"])
            compare(Style.name, "")
        }

        // The window hands these to renderer.setStyleColors in this order; the renderer reads alpha first
        // in eight-digit literals.
        function test_viewportColoursInRendererOrder_data() {
            return [{ tag: "dark", index: 0, rgba: [
                          [23, 23, 23, 255], [23, 23, 23, 255], [221, 221, 221, 255], [191, 255, 232, 50],
                          [192, 245, 174, 255], [191, 255, 232, 66], [255, 179, 102, 128], [255, 179, 102, 204],
                          [255, 179, 102, 255], [79, 97, 125, 255], [181, 148, 176, 255], [255, 0, 0, 255]] },
                    { tag: "light", index: 1, rgba: [
                          [229, 229, 229, 255], [229, 229, 229, 255], [71, 106, 125, 255], [232, 203, 163, 255],
                          [192, 245, 174, 255], [191, 255, 232, 66], [255, 179, 102, 128], [255, 179, 102, 204],
                          [255, 179, 102, 255], [79, 97, 125, 255], [181, 148, 176, 255], [255, 0, 0, 255]] }]
        }

        function test_viewportColoursInRendererOrder(data) {
            Style.setTheme(data.index)
            const order = ["viewportBgCenter", "viewportBgBorder", "viewportUvLine", "viewportUvGuide", "viewportSeam",
                           "viewportWire", "viewportHover", "viewportSelection", "viewportSelectHover",
                           "viewportMinStretch", "viewportMidStretch", "viewportMaxStretch"]
            const viewportRows = Tables.colours.filter(row => row[0].startsWith("viewport")).map(row => row[0])
            compare(viewportRows, order, "declaration order of the renderer group")
            for (let i = 0; i < order.length; ++i) {
                const c = Style[order[i]]
                compare([to8bit(c.r), to8bit(c.g), to8bit(c.b), to8bit(c.a)], data.rgba[i], order[i])
            }
        }
    }

    Rectangle { id: probe }
}
