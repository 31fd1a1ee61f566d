import QtQuick
import QtTest
import Tarvolo 1.0
import "mocks"
import "ItemSearch.js" as ItemSearch

WindowRoot {
    id: root

    WorkbenchRendererMock { id: renderer }
    StoringSettingsGuiMock { id: settingsGui }
    SignalingMock { id: signaling }
    UVChannelListMock { id: uvChannelList }
    PanelMock { id: message_panel }
    PanelMock { id: dashboard }
    PanelMock { id: loaderOverlay }
    PanelMock { id: unwrapMenu }
    PanelMock { id: initLogo }
    FontLoader { id: roboto_medium; source: "qrc:/Tarvolo/assets/fonts/Roboto-Medium.ttf" }
    FontLoader { id: roboto_regular; source: "qrc:/Tarvolo/assets/fonts/Roboto-Regular.ttf" }

    Item {
        x: 40; y: 10; width: 256; height: 560
        OptionsAreaUnwrap { id: unwrapArea }
    }

    function findItem(item, test) { return ItemSearch.findItem(item, test) }
    function named(name) { return findItem(unwrapArea, item => item.name === name) }
    function withText(text) { return findItem(unwrapArea, item => item.text === text) }
    function pages() { return unwrapArea.children[2] }
    function spinnerOf(row) { return row.children[3] }
    function spinButton(row, up) {
        const box = spinnerOf(row).children[0]
        return up ? box.up.indicator : box.down.indicator
    }

    readonly property var storedSettings: ({
        unwrapMode: 1, uniqueUnwrapMode: true, sourceMapChannel: 3, uniqueSourceMapChannel: false,
        targetMapChannel: 1, uniqueTargetMapChannel: true,
        keepSeams: true, stretch: 0.35, uniqueStretch: false, hardAngle: 60, uniqueHardAngle: true,
        cutConcave: true, angleConcave: 30, uniqueAngleConcave: true, cutConvex: false, angleConvex: 150,
        uniqueAngleConvex: false, cutHoles: true, uniqueKeepSeams: false, uniqueCutHoles: false
    })

    TestCase {
        name: "UnwrapOptions"
        when: windowShown

        function init() {
            root.hasUnwrapper = true
            unwrapArea.disableDimmer()
            unwrapArea.updateFromSettings(root.storedSettings)
            settingsGui.clear()
        }

        function test_pagesFollowTheEdition() {
            compare(pages().currentIndex, 0)
            verify(named("Keep Seams").visible)
            root.hasUnwrapper = false
            compare(pages().currentIndex, 1)
            verify(!named("Keep Seams").visible)
            const button = withText("Get Tarvolex!")
            const image = findItem(unwrapArea, item => String(item.source).endsWith("call_to_upgrade.png"))
            tryCompare(image, "status", Image.Ready)
            compare([image.width, image.height, image.x], [225, 333, Math.floor((256 - 225) / 2)])
            const title = withText("Missing\nAuto Unwrapping?")
            compare([title.y, title.width, title.font.pointSize, title.lineHeight], [12, 256, 16, 1.2])
            compare(image.y, title.y + title.height + 2)
            compare([button.x, button.width, button.height, button.y + button.height], [16, 224, 48, 475])
            compare(unwrapArea.height, 475)
            // The hidden options page is still fed.
            unwrapArea.updateFromSettings(Object.assign({}, root.storedSettings, { hardAngle: 120, targetMapChannel: 4 }))
            compare(named("Hard Angle").getValue(), 120)
            compare(findItem(unwrapArea, item => item.options !== undefined && item.options[0] === "Target").val, 4)
            compare(settingsGui.setterCalls(), [])
        }

        function test_showingSettingsCallsNoSetter() {
            unwrapArea.updateFromSettings({ unwrapMode: 0, uniqueUnwrapMode: true, sourceMapChannel: 0,
                uniqueSourceMapChannel: true, targetMapChannel: 0, uniqueTargetMapChannel: true,
                keepSeams: false, stretch: 0.15, uniqueStretch: true, hardAngle: 90, uniqueHardAngle: true,
                cutConcave: false, angleConcave: 45, uniqueAngleConcave: true, cutConvex: false, angleConvex: 45,
                uniqueAngleConvex: true, cutHoles: true })
            unwrapArea.updateFromSettings(root.storedSettings)
            compare(settingsGui.setterCalls(), [])
            compare([named("Keep Seams").enabled, named("Cut Holes").enabled], [true, true])
            compare([named("Stretch").getValue(), named("Hard Angle").getValue(), named("Cut Grooves").getValue(),
                     named("Cut Ridges").getValue()], [0.35, 60, 30, 150])
            compare([spinnerOf(named("Stretch")).uniqueValue, spinnerOf(named("Hard Angle")).uniqueValue,
                     spinnerOf(named("Cut Ridges")).uniqueValue], [false, true, false])
            compare([named("Cut Grooves").children[2].checked, named("Cut Ridges").children[2].checked], [true, false])
            compare(spinnerOf(named("Stretch")).children[0].contentItem.text, "0.35")
        }

        function test_editCallsItsSetters_data() {
            return [
                { tag: "keep seams", edit: () => mouseClick(named("Keep Seams").children[2]), calls: ["setKeepSeams(false)"] },
                { tag: "cut holes", edit: () => mouseClick(named("Cut Holes").children[2]), calls: ["setCutHoles(false)"] },
                { tag: "stretch step", edit: () => mouseClick(spinButton(named("Stretch"), true), 8, 8),
                  calls: ["setStretch(0.4)"] },
                { tag: "hard angle step", edit: () => mouseClick(spinButton(named("Hard Angle"), false), 8, 8),
                  calls: ["setHardAngle(59)"] },
                { tag: "grooves angle", edit: () => mouseClick(spinButton(named("Cut Grooves"), true), 8, 8),
                  calls: ["setAngleConcave(31)"] },
                { tag: "grooves check box", edit: () => mouseClick(named("Cut Grooves").children[2]),
                  calls: ["setCutConcave(false)"] },
                { tag: "ridges angle", edit: () => mouseClick(spinButton(named("Cut Ridges"), false), 8, 8),
                  calls: ["setAngleConvex(149)"] },
                { tag: "ridges check box", edit: () => mouseClick(named("Cut Ridges").children[2]),
                  calls: ["setCutConvex(true)"] },
            ]
        }

        function test_editCallsItsSetters(data) {
            data.edit()
            compare(settingsGui.setterCalls(), data.calls)
        }

        function test_aStepClearsTheMixedMarker() {
            verify(!spinnerOf(named("Stretch")).uniqueValue)
            mouseClick(spinButton(named("Stretch"), false), 8, 8)
            verify(spinnerOf(named("Stretch")).uniqueValue)
        }

        // Below its top band the dimmed area takes no clicks or hover.
        function test_dimmer() {
            const dimmer = unwrapArea.children[1]
            compare([dimmer.visible, dimmer.y, dimmer.height], [false, 37, unwrapArea.height - 37])
            unwrapArea.enableDimmer()
            verify(dimmer.visible)
            mouseClick(named("Keep Seams").children[2])
            compare(settingsGui.setterCalls(), [])
            unwrapArea.disableDimmer()
            verify(!dimmer.visible)
        }
    }
}
